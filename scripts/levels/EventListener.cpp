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
LK_COMPONENT(EventListener, lk::Component) {
    c.field("events", &EventListener::events)
        .field("clearAfterExecuting", &EventListener::clearAfterExecuting)
        .op("executeEvents", &EventListener::executeEvents);
}
