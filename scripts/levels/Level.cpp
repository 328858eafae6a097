#include "scripts/levels/Level.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/inventory/Inventory.h"
#include "scripts/levels/main/Exit.h"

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

}  // namespace lk::level
