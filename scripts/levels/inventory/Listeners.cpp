/*
 * Connects scene objects with the inventory bar in both directions. PickUpInventory sends an item
 * into the bar on a touch, while InventoryListener reacts when the right item is dropped on its
 * object and may take it out before running its event list. EntityPutInPosition takes out
 * whichever item is being dropped and shows it at a set place, so it has an effect only while a
 * slot is active. ItemListener does the matching job for items that are not in the bar.
 */
#include "scripts/levels/inventory/Listeners.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/inventory/Inventory.h"

namespace lk {

void EntityPutInPosition::removeFromInventoryInPossition() {
    SceneObject* bar = engine().find("Inventory");
    Inventory* inv = bar ? bar->get<Inventory>() : nullptr;
    // An item already taken out earlier in the same drop is not found, because its slot is empty
    // by then.
    SceneObject* item = inv ? inv->getActiveEntity() : nullptr;
    if (!item) return;
    entity = item;
    if (auto* e = item->get<Entity>()) {
        e->removeFromInventory();
        e->putTooPosition(position);
    } else {
        item->setLocalPosition(position);
    }
    // Leaving the slot hides the item, so it is shown only after removal and placement.
    item->setActive(true);
}

void InventoryListener::OnInventoryClick(Entity* entity) {
    // Items are matched by pointer, so another item with the same name is refused.
    if (!isTouch || !entity || entity != requiredItem) return;
    if (removeAfterUsage) entity->removeFromInventory();
    static const MsgId onInventoryAction = intern("OnInventoryAction");  // a hook levels may answer
    send(onInventoryAction);
    executeEvents();
    if (playInventorySound)
        if (auto* a = entity->object()->get<AudioSource>()) a->play();
}

void ItemListener::OnItemTouch(SceneObject* item) {
    if (!isTouch || !item || item != requirementItem) return;
    static const MsgId onItemAction = intern("OnItemAction");  // a hook levels may answer
    send(onItemAction);
    if (disableCollider)
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    if (hideItem) item->setActive(false);
    if (playItemSound)
        if (auto* a = item->get<AudioSource>()) a->play();
    if (playListenerSound)
        if (auto* a = object()->get<AudioSource>()) a->play();
    // The list runs last, so its callbacks find the collider and the item already in their new
    // state.
    executeEvents();
}

void PickUpInventory::on(TouchMethod m) {
    if (m != touchMethod || isLocked || !entity) return;
    // Asked before anything changes, so a full bar leaves both the touched object and the item as
    // they were.
    if (!entity->isPossiblePickUp()) return;
    SceneObject* item = entity->object();
    // A zero vector means the item stays where it is. The position is set before PickUp because
    // the flight into the slot starts from there.
    if (entityPosition != Vec3(0, 0, 0)) item->setLocalPosition(entityPosition);
    if (hideAfterPickUp) object()->setActive(false);
    item->setActive(true);
    entity->PickUp();
}

}  // namespace lk

using lk::EntityPutInPosition;
using lk::InventoryListener;
using lk::ItemListener;
using lk::OnInventoryPickUpListener;
using lk::PickUpInventory;
LK_CLASS(EntityPutInPosition, lk::Component);
LK_FIELDS(EntityPutInPosition, position);
LK_OPS(EntityPutInPosition, removeFromInventoryInPossition, execute);
LK_CLASS(InventoryListener, lk::TouchListener);
LK_FIELDS(InventoryListener, requiredItem, removeAfterUsage, playInventorySound);
LK_OPS(InventoryListener, OnInventoryClick, OnTouchClick, OnTouchDown);
LK_CLASS(ItemListener, lk::TouchListener);
LK_FIELDS(ItemListener, requirementItem, hideItem, disableCollider, playItemSound, playListenerSound);
LK_OPS(ItemListener, OnItemTouch, OnTouchClick, OnTouchDown);
LK_CLASS(PickUpInventory, lk::Component);
LK_FIELDS(PickUpInventory, entity, entityPosition, hideAfterPickUp, touchMethod, isLocked);
LK_OPS(PickUpInventory, OnTouchClick, OnTouchDown);
LK_CLASS(OnInventoryPickUpListener, lk::EventListener);
LK_OPS(OnInventoryPickUpListener, OnInventoryPickUp);
