/*
 * Gives levels short, null-tolerant calls for the door, the inventory bar, sounds, tilt and letter
 * tiles. The door and the bar are found by object name on each call and no pointer is kept, so a
 * changed scene cannot leave a stale one here. Item calls go either to the bar, for the active
 * item, or to the item's own Entity, which does the picking up and removing.
 */
#include "scripts/levels/Level.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/inventory/Inventory.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/ExtraManager.h"

namespace lk::level {

namespace {
Inventory* bar() {
    SceneObject* o = engine().find("Inventory");
    return o ? o->get<Inventory>() : nullptr;
}
}  // namespace

Exit* exit() {
    SceneObject* o = engine().find("Exit");
    return o ? o->get<Exit>() : nullptr;
}

void openExit(float delay) {
    Exit* e = exit();
    if (!e) return;
    // A negative delay counts as zero and opens the door at once.
    if (delay <= 0) e->open();
    else e->openDelayed(delay);
}

SceneObject* activeItem() {
    Inventory* inv = bar();
    return inv ? inv->getActiveEntity() : nullptr;
}

SceneObject* useUpItem() {
    Inventory* inv = bar();
    return inv ? inv->removeActiveEntity() : nullptr;
}

bool hasItem(const std::string& name) {
    Inventory* inv = bar();
    return inv && inv->slotOf(name);
}

bool addItem(SceneObject* item) {
    Entity* e = item ? item->get<Entity>() : nullptr;
    return e && e->PickUp();
}

bool removeItem(SceneObject* item) {
    Entity* e = item ? item->get<Entity>() : nullptr;
    return e && e->removeFromInventory();
}

bool play(SceneObject* o) {
    AudioSource* a = o ? o->get<AudioSource>() : nullptr;
    if (a) a->play();
    return a != nullptr;
}

Vec2 tilt() {
    const Input& in = engine().input();
    if (!ExtraManager::isDesktop()) {
        const Vec3 a = in.acceleration();
        return Vec2(a.x, a.y);
    }
    auto held = [&](const char* k) { return in.key(k) ? 1.0f : 0.0f; };
    // Opposite keys cancel out: right and left held together give x = 0, while right and up give
    // (1, 1).
    return Vec2(held("right") - held("left"), held("up") - held("down"));
}

void layLetters(SceneObject* tile, const std::vector<SceneObject*>& letters) {
    const Vec3 at = tile->position();
    for (SceneObject* letter : letters) {
        letter->setPosition(Vec3(at.x, at.y, letter->position().z));
        letter->setActive(false);
    }
}

bool nextLetter(const std::vector<SceneObject*>& letters, int& current, const std::string& key) {
    if (letters.empty()) return false;
    if (current >= 0 && current < (int)letters.size()) letters[current]->setActive(false);
    // With three letters, current runs -1, 0, 1, 2, 0. The range check above lets the first tap,
    // at -1, hide nothing.
    current = current < 0 ? 0 : (current + 1) % (int)letters.size();
    SceneObject* shown = letters[current];
    shown->setActive(true);
    return key == shown->name;
}

}  // namespace lk::level
