#include "scenes/017/Level017.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/ExtraManager.h"

namespace lk {

float tiltX017() {
    const Input& in = engine().input();
    if (ExtraManager::isDesktop()) return (in.key("right") ? 1.0f : 0.0f) - (in.key("left") ? 1.0f : 0.0f);
    return in.acceleration().x;
}

namespace {
void playOwn(Component* c) {
    if (auto* a = c->object()->get<AudioSource>()) a->play();
}
}  // namespace

// --- BellLevel017 ---

void BellLevel017::start() { key = engine().find("key"); }

void BellLevel017::update() {
    if (!complete && tiltX017() > 0.5f) DragBell();
    if (object()->position().y >= 0.1696612f && !keyActivate && key) {
        if (auto* c = key->get<Collider2D>()) c->setEnabled(true);
        keyActivate = true;
    }
}

void BellLevel017::DragBell() {
    if (complete) return;
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(-1.12f, p.y, p.z), 0.5f);
    complete = true;
    invokeLater("showKey", 1.0f);
    playOwn(this);
}

void BellLevel017::showKey() {
    // the key stays where the bell left it instead of travelling on with the bell
    if (key)
        if (SceneObject* items = engine().find("Items")) key->setParent(items);
}

// --- LockLevel017 ---

void LockLevel017::start() { bell = engine().find("bell"); }

void LockLevel017::openLock() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("anim1");
    engine().find("Exit")->get<Exit>()->openDelayed_05();
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    // A bell without a collider has nothing to switch off; the lock's sound comes regardless.
    if (bell)
        if (auto* c = bell->get<Collider2D>()) c->setEnabled(false);
    invokeLater("audioPlay", 0.3f);
}

void LockLevel017::audioPlay() { playOwn(this); }

// --- RopeLevel017 ---

void RopeLevel017::OnTouchDrag() {
    if (auto* a = object()->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

void RopeLevel017::update() {
    if (!complete && object()->localPosition().y <= 2.85f) {
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
        complete = true;
    }
}

// --- RoundLevel017 ---

void RoundLevel017::OnTouchDrag(Vec2 point) {
    if (ball && ball->position().y < 2.4f) {
        Vec3 e = object()->localEuler();
        e.z += speed;
        object()->setLocalEuler(e);
        auto* b = ball->get<BellLevel017>();
        auto* r = rope ? rope->get<RopeLevel017>() : nullptr;
        if (b && r && b->complete && r->complete) {
            ball->translate(Vec3(0, speed / 50, 0));
            rope->translate(Vec3(0, speed / 50, 0));
        }
    }
    if (oldVector != Vec2(0, 0)) {
        auto* a = object()->get<AudioSource>();
        auto* c = object()->get<Collider2D>();
        if (a && !a->isPlaying() && c && c->enabled()) a->play();
    }
    oldVector = point;
}

}  // namespace lk

using lk::BellLevel017;
using lk::LockLevel017;
using lk::RopeLevel017;
using lk::RoundLevel017;
LK_CLASS(BellLevel017, lk::Component);
LK_OPS(BellLevel017, DragBell, showKey);
LK_CLASS(LockLevel017, lk::Component);
LK_OPS(LockLevel017, openLock, audioPlay);
LK_CLASS(RopeLevel017, lk::Component);
LK_OPS(RopeLevel017, OnTouchDrag);
LK_CLASS(RoundLevel017, lk::Component);
LK_FIELDS(RoundLevel017, speed, ball, rope);
LK_OPS(RoundLevel017, OnTouchDrag);
