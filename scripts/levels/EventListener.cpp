#include "scripts/levels/EventListener.h"

namespace lk {

void EventListener::executeEvents() {
    // A callback may reload the scene or clear this list: run a copy.
    CallbackList run = events;
    for (auto& cb : run) cb.invoke();
    if (clearAfterExecuting) events.clear();
}

}  // namespace lk

using lk::EventListener;
LK_CLASS(EventListener, lk::Component);
LK_FIELDS(EventListener, events, clearAfterExecuting);
LK_OPS(EventListener, executeEvents);
