#pragma once
// The sight of a pistol: it remembers the target it is over, for the level's fire button.
// Shared by the levels that shoot, so their fire buttons can hold it as a field set in the
// scene (`AimLevel056* aim`) and ask it what a shot would hit.
//
// How a scene sets it up:
//   - the sight is an object with a trigger collider (a small circle is the fair choice) and
//     `AimLevel056`; usually a child of the pistol, placed ahead of it, so it moves with the
//     pistol and the finger holding the pistol does not cover it;
//   - every target is an object with a collider whose name contains `match` ("point" unless
//     the scene sets another), anywhere in the scene; other colliders the sight passes over
//     are ignored;
//   - the fire button's script takes the sight as a field and calls `getCollidePoint()` when
//     it fires: the last target whose contact with the sight began, or none once a contact
//     with a target has ended (a target switched off, moved away or left by the sight ends
//     it). Targets a sight can be over two at a time are best kept apart by the layout.
//
//   { "name": "aim", "at": [0, 1.8, -0.1], "active": false,
//     "collider": { "circle": 0.1, "trigger": true }, "components": { "AimLevel056": {} } }
#include <string>
#include "engine/Game.h"

namespace lk {

class AimLevel056 : public Component {
public:
    SceneObject* colidePoint = nullptr;
    // The part of a target's name that makes it one.
    std::string match = "point";

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    SceneObject* getCollidePoint() const { return colidePoint; }

private:
    bool isTarget(const Collider2D* c) const;
};

}  // namespace lk
