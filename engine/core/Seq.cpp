/*
 * Converts a wait into an absolute wake-up time on the clock it chose.
 */
#include "engine/core/Seq.h"
#include "engine/core/Engine.h"

namespace lk {
void WaitSeconds::await_suspend(Seq::Handle h) noexcept {
    auto& p = h.promise();
    p.realtime = realtime;
    p.resumeAt = (realtime ? engine().unscaledTime() : engine().time()) + seconds;
    p.nextFrame = false;
}
}  // namespace lk
