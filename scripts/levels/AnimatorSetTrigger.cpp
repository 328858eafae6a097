#include "scripts/levels/AnimatorSetTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace lk {

void AnimatorSetTrigger::setTrigger() {
    if (!animator) {
        log::error("AnimatorSetTrigger on '" + object()->path() + "' has no animator");
        return;
    }
    animator->setTrigger(trigger);
}

}  // namespace lk

using lk::AnimatorSetTrigger;
LK_COMPONENT(AnimatorSetTrigger, lk::Component) {
    c.field("animator", &AnimatorSetTrigger::animator)
        .field("trigger", &AnimatorSetTrigger::trigger)
        .op("setTrigger", &AnimatorSetTrigger::setTrigger);
}
