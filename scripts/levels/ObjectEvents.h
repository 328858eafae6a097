#pragma once
#include "engine/core/Component.h"

namespace lk {

// Switches one part of its own object (active flag, sprite, collider, rigid body) and plays
// the object's sound; a target for callback lists.
class ObjectEvents : public Component {
public:
    enum class Object { SceneObject = 0, Sprite = 1, Collider = 2, Body = 3 };
    enum class Action { Off = 0, On = 1, Swith = 2 };
    Object targetObject = Object::SceneObject;
    Action targetAction = Action::Off;

    void runAction();
    bool isEnabled();
    void setState(bool isEnabled);
    void setState(Object component, bool isEnabled);
    void turnOn() { setState(targetObject, true); }
    void turnOff() { setState(targetObject, false); }
    void switchState() { setState(targetObject, !isEnabled()); }
    void playSound();
    void objectOn() { setState(Object::SceneObject, true); }
    void objectOff() { setState(Object::SceneObject, false); }
    void spriteOn() { setState(Object::Sprite, true); }
    void spriteOff() { setState(Object::Sprite, false); }
    void colliderOn() { setState(Object::Collider, true); }
    void colliderOff() { setState(Object::Collider, false); }
    void rigidbodyOn() { setState(Object::Body, true); }
    void rigidbodyOff() { setState(Object::Body, false); }
};

// Starts the object's own audio source from the beginning, or logs that it has none.
void playOwnSound(SceneObject* o);

}  // namespace lk
