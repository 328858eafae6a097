/*
 * Moves an item between the scene and the inventory bar. PickUp offers the object to the bar and,
 * once accepted, makes it untouchable, raises its sorting order and turns its body kinematic.
 * removeFromInventory and putTooPosition take it out again, but only while it is in the active
 * slot. isInInventory guards both directions, and the cached bar and sprite pointers are looked up
 * again when missing or destroyed.
 */
#include "scripts/levels/inventory/Entity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/inventory/Inventory.h"

namespace lk {

namespace {
// A box of zero width: it has no area, so neither hit tests nor contacts find it. (A box of
// exactly (0, 0) would mean "take the sprite's size" to the physics.)
const Vec2 kEmptyBox{0.0f, 1e-6f};
}  // namespace

void Entity::onCreate() {
    isInInventory = false;
    spriteRenderer = object()->get<Sprite>();
    size = Vec2(0, 0);
    isDragPosItem = dragOffset != Vec2(0, 0);
}

// Clears the cached pointers so that a copy looks up its own sprite instead of using the source
// object's.
void Entity::onCopied() {
    inv = nullptr;
    spriteRenderer = nullptr;
}

Sprite* Entity::sprite() {
    if (!spriteRenderer || spriteRenderer->destroyed()) spriteRenderer = object()->get<Sprite>();
    return spriteRenderer;
}

Inventory* Entity::inventory() {
    if (inv && !inv->destroyed()) return inv;
    inv = nullptr;
    if (SceneObject* o = engine().find("Inventory")) inv = o->get<Inventory>();
    return inv;
}

bool Entity::isPossiblePickUp() {
    if (isInInventory) return false;
    Inventory* bar = inventory();
    return bar && bar->isPossiblePickUp();
}

void Entity::setTouchable(bool on) {
    auto* box = object()->get<BoxCollider2D>();
    if (!box) return;
    if (!on) {
        // The real size is saved only while none is held, so a second switch-off cannot overwrite
        // it with the empty box. A 2 by 3 box shrinks to zero width and comes back as 2 by 3.
        if (size.x == 0) size = box->size;
        box->size = kEmptyBox;
    } else if (size != Vec2(0, 0)) {
        box->size = size;
    }
}

bool Entity::PickUp() {
    if (isInInventory) return false;
    Inventory* bar = inventory();
    if (!bar) {
        log::warn("Entity '" + object()->path() + "': no inventory bar in this scene");
        return false;
    }
    SceneObject* o = object();
    bool wasActive = o->activeSelf();
    // The object is active while the bar takes it; if push refuses, the former state returns, so a
    // hidden item stays hidden.
    o->setActive(true);
    if (!bar->push(this)) {
        o->setActive(wasActive);
        return false;
    }
    // Set only after push succeeds, and before the message goes out, so a handler already finds
    // the item marked as held.
    isInInventory = true;
    setTouchable(false);
    if (Sprite* s = sprite()) s->sortingOrder = 1;
    if (auto* body = o->get<Rigidbody2D>()) body->setKinematic(true);
    o->send("OnInventoryPickUp");
    return true;
}

void Entity::leaveBar() {
    isInInventory = false;
    if (Sprite* s = sprite()) s->sortingOrder = 0;
    if (auto* body = object()->get<Rigidbody2D>()) body->setKinematic(false);
}

bool Entity::removeFromInventory() {
    if (!isInInventory) return false;
    Inventory* bar = inventory();
    InventorySlot* slot = bar ? bar->activeSlot() : nullptr;
    // Only the item being dropped can leave this way; another item's slot is left alone.
    if (!slot || slot->get() != this) return false;
    bar->removeActiveEntity();
    leaveBar();
    object()->send("OnInventoryRemove");
    return true;
}

bool Entity::merge(Entity* entity) {
    removeFromInventory();
    if (entity) entity->removeFromInventory();
    return false;
}

void Entity::putTooPosition(Vec3 vec) {
    object()->setLocalPosition(vec);
    if (!isInInventory) return;
    Inventory* bar = inventory();
    InventorySlot* slot = bar ? bar->activeSlot() : nullptr;
    // An item that is not in the active slot is moved but stays in the bar. Unlike
    // removeFromInventory, this way out sends no OnInventoryRemove.
    if (!slot || slot->get() != this) return;
    bar->removeActiveEntity();
    leaveBar();
}

void Entity::OnTouchClick() {
    if (clickToPickUp) PickUp();
}

}  // namespace lk

using lk::Entity;
LK_CLASS(Entity, lk::Component);
LK_FIELDS(Entity, clickToPickUp, soundOnAction, useCustomSound, scaleOnTouchDown, isDragged, dragOffset);
LK_OPS(Entity, PickUp, pickUp, remove, removeFromInventory, clickToPickUpTurnOn, clickToPickUpTurnOff, merge, putTooPosition, setTouchable, OnTouchClick);
