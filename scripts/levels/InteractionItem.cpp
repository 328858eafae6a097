#include "scripts/levels/InteractionItem.h"
#include "engine/core/Registry.h"
#include "scripts/managers/ExtraManager.h"

namespace lk {

void InteractionItem::OnTouchUp(Vec2 screenPos) {
    if (!isActive) return;
    SceneObject* self = object();
    SceneObject* under = ExtraManager::Instance()->hitThroughObject(screenPos, self);
    if (!under) return;
    self->send("OnTouchListener", self);
    under->send("OnItemTouch", self);
}

}  // namespace lk

using lk::InteractionItem;
LK_CLASS(InteractionItem, lk::Component);
LK_FIELDS(InteractionItem, isActive);
LK_OPS(InteractionItem, OnTouchUp);
