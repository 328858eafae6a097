/*
 * Lets a scene callback fire one animator trigger; without an animator it logs the object's path,
 * so the incomplete object can be found, and does nothing else.
 */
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
LK_CLASS(AnimatorSetTrigger, lk::Component);
LK_FIELDS(AnimatorSetTrigger, animator, trigger);
LK_OPS(AnimatorSetTrigger, setTrigger);
