/*
 * Switches parts of the component's own object on and off. The turn, switch and per-part methods
 * all end in the two-argument setState, and isEnabled reads back the state of the configured part
 * so that switchState can invert it. The sound helper is a free function because other listeners
 * use it too.
 */
#include "scripts/levels/ObjectEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"

namespace lk {

// A part the object lacks is skipped silently, so a callback list may name it without harm.
void ObjectEvents::setState(Object component, bool on) {
    SceneObject* o = object();
    switch (component) {
        case Object::SceneObject: o->setActive(on); break;
        case Object::Sprite:
            if (auto* s = o->get<Sprite>()) s->setDrawn(on);
            break;
        case Object::Collider:
            if (auto* c = o->get<Collider2D>()) c->setEnabled(on);
            break;
        case Object::Body:
            // On means moved by physics, so the flag is inverted: on = true gives kinematic =
            // false. isEnabled inverts it back.
            if (auto* b = o->get<Rigidbody2D>()) b->setKinematic(!on);
            break;
        default: break;
    }
}

void ObjectEvents::setState(bool on) { setState(targetObject, on); }

bool ObjectEvents::isEnabled() {
    SceneObject* o = object();
    switch (targetObject) {
        // Reads the object's own flag, the one setActive writes, and a missing part below reads as
        // off.
        case Object::SceneObject: return o->activeSelf();
        case Object::Sprite: {
            auto* s = o->get<Sprite>();
            return s && s->drawn();
        }
        case Object::Collider: {
            auto* c = o->get<Collider2D>();
            return c && c->enabled();
        }
        case Object::Body: {
            auto* b = o->get<Rigidbody2D>();
            return b && !b->isKinematic();
        }
    }
    // Reached only when targetObject holds a value outside the enum, since each case above
    // returns.
    log::error("ObjectActivity: Target - not handled!");
    return false;
}

void ObjectEvents::runAction() {
    switch (targetAction) {
        case Action::Off: turnOff(); break;
        case Action::On: turnOn(); break;
        case Action::Swith: switchState(); break;
        default: break;
    }
}

void ObjectEvents::playSound() { playOwnSound(object()); }

void playOwnSound(SceneObject* o) {
    auto* a = o->get<AudioSource>();
    if (!a) {
        log::error("No AudioSource found on object " + o->name);
        return;
    }
    // Stopping first makes a sound that is still playing start over.
    a->stop();
    a->play();
}

}  // namespace lk

LK_ENUM_NAMES(lk::ObjectEvents::Object, {"SceneObject", 0}, {"Sprite", 1}, {"Collider", 2}, {"Body", 3})
LK_ENUM_NAMES(lk::ObjectEvents::Action, {"Off", 0}, {"On", 1}, {"Swith", 2})

using lk::ObjectEvents;
LK_CLASS(ObjectEvents, lk::Component);
LK_FIELDS(ObjectEvents, targetObject, targetAction);
LK_OPS(ObjectEvents, runAction, isEnabled);
// setState is overloaded, so the cast picks the one-argument form, which acts on targetObject.
LK_OP_CAST(ObjectEvents, "setState", void (ObjectEvents::*)(bool), setState);
LK_OPS(ObjectEvents, turnOn, turnOff, switchState, playSound, objectOn, objectOff, spriteOn, spriteOff, colliderOn, colliderOff, rigidbodyOn, rigidbodyOff);
