#include "scripts/levels/InteractionItem.h"
#include "engine/core/Registry.h"
#include "scripts/managers/ExtraManager.h"

namespace lk {

void InteractionItem::OnTouchUp(Vec2 screenPos) {
    if (!isActive) return;
    SceneObject* self = object();
    SceneObject* under = ExtraManager::Instance()->hitThroughObject(screenPos, self);
    if (!under) return;
    // a hook a level's own class may answer: sent by id, so no class need define it
    static const MsgId onTouchListener = intern("OnTouchListener");
    self->send(onTouchListener, self);
    under->send("OnItemTouch", self);
}

}  // namespace lk

using lk::InteractionItem;
LK_CLASS(InteractionItem, lk::Component);
LK_FIELDS(InteractionItem, isActive);
LK_OPS(InteractionItem, OnTouchUp);
