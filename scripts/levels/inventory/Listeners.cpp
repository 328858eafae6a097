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
    SceneObject* item = inv ? inv->getActiveEntity() : nullptr;
    if (!item) return;
    entity = item;
    if (auto* e = item->get<Entity>()) {
        e->removeFromInventory();
        e->putTooPosition(position);
    } else {
        item->setLocalPosition(position);
    }
    item->setActive(true);
}

void InventoryListener::OnInventoryClick(Entity* entity) {
    if (!isTouch || !entity || entity != requiredItem) return;
    if (removeAfterUsage) entity->removeFromInventory();
    send("OnInventoryAction");
    executeEvents();
    if (playInventorySound)
        if (auto* a = entity->object()->get<AudioSource>()) a->play();
}

void ItemListener::OnItemTouch(SceneObject* item) {
    if (!isTouch || !item || item != requirementItem) return;
    send("OnItemAction");
    if (disableCollider)
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    if (hideItem) item->setActive(false);
    if (playItemSound)
        if (auto* a = item->get<AudioSource>()) a->play();
    if (playListenerSound)
        if (auto* a = object()->get<AudioSource>()) a->play();
    executeEvents();
}

void PickUpInventory::on(TouchMethod m) {
    if (m != touchMethod || isLocked || !entity) return;
    if (!entity->isPossiblePickUp()) return;
    SceneObject* item = entity->object();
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
LK_COMPONENT(EntityPutInPosition, lk::Component) {
    c.field("position", &EntityPutInPosition::position)
        .op("removeFromInventoryInPossition", &EntityPutInPosition::removeFromInventoryInPossition)
        .op("execute", &EntityPutInPosition::execute);
}
LK_COMPONENT(InventoryListener, lk::TouchListener) {
    c.field("requiredItem", &InventoryListener::requiredItem)
        .field("removeAfterUsage", &InventoryListener::removeAfterUsage)
        .field("playInventorySound", &InventoryListener::playInventorySound)
        .op("OnInventoryClick", &InventoryListener::OnInventoryClick)
        .op("OnTouchClick", &InventoryListener::OnTouchClick)
        .op("OnTouchDown", &InventoryListener::OnTouchDown);
}
LK_COMPONENT(ItemListener, lk::TouchListener) {
    c.field("requirementItem", &ItemListener::requirementItem)
        .field("hideItem", &ItemListener::hideItem)
        .field("disableCollider", &ItemListener::disableCollider)
        .field("playItemSound", &ItemListener::playItemSound)
        .field("playListenerSound", &ItemListener::playListenerSound)
        .op("OnItemTouch", &ItemListener::OnItemTouch)
        .op("OnTouchClick", &ItemListener::OnTouchClick)
        .op("OnTouchDown", &ItemListener::OnTouchDown);
}
LK_COMPONENT(PickUpInventory, lk::Component) {
    c.field("entity", &PickUpInventory::entity)
        .field("entityPosition", &PickUpInventory::entityPosition)
        .field("hideAfterPickUp", &PickUpInventory::hideAfterPickUp)
        .field("touchMethod", &PickUpInventory::touchMethod)
        .field("isLocked", &PickUpInventory::isLocked)
        .op("OnTouchClick", &PickUpInventory::OnTouchClick)
        .op("OnTouchDown", &PickUpInventory::OnTouchDown);
}
LK_COMPONENT(OnInventoryPickUpListener, lk::EventListener) {
    c.op("OnInventoryPickUp", &OnInventoryPickUpListener::OnInventoryPickUp);
}
