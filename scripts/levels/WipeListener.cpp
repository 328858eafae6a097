/*
 * Steps one of two sprite alpha values towards a target, one step per drag message. forcedDrag
 * decides which of the two drag messages counts, and isComplete stops both for good once the
 * callback list has been started.
 */
#include "scripts/levels/WipeListener.h"
#include <algorithm>
#include <sstream>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace lk {

void WipeListener::OnTouchDrag() {
    if (!isComplete && !forcedDrag) wipe();
}

void WipeListener::OnTouchDragForced() {
    if (!isComplete && forcedDrag) wipe();
}

void WipeListener::wipe() {
    float v = getValue();
    if (v != targetValue) {
        float next = v + modifier;
        // Clamping lands exactly on the target, which the comparison above relies on. From 1 to 0
        // with modifier -0.4 the values are 0.6, 0.2, 0, and the fourth call completes. The
        // modifier's sign must lead towards the target.
        if (v < targetValue) next = std::min(next, targetValue);
        else next = std::max(next, targetValue);
        setValue(next);
        std::ostringstream s;
        s << next;
        log::info(s.str());
        return;
    }
    // Set before the callbacks run, so a drag message sent from one of them cannot complete the
    // wipe twice.
    isComplete = true;
    setValue(finishValue);
    executeEvents();
}

// Without a sprite there is nothing to fade: it reads as transparent and takes no writes.
float WipeListener::getValue() const {
    const Sprite* s = object()->get<Sprite>();
    if (!s) return 0;
    switch (targetParameter) {
        case Parameter::Color_a: return s->color.a;
        case Parameter::Color_Material_a: return s->materialColor.a;
    }
    return 0;
}

void WipeListener::setValue(float v) {
    Sprite* s = object()->get<Sprite>();
    if (!s) return;
    switch (targetParameter) {
        case Parameter::Color_a: s->color.a = v; break;
        case Parameter::Color_Material_a: s->materialColor.a = v; break;
    }
}

}  // namespace lk

LK_ENUM_NAMES(lk::WipeListener::Parameter, {"Color_a", 0}, {"Color_Material_a", 1})

using lk::WipeListener;
LK_CLASS(WipeListener, lk::EventListener);
LK_FIELDS(WipeListener, forcedDrag, targetParameter, targetValue, modifier, finishValue);
LK_OPS(WipeListener, OnTouchDrag, OnTouchDragForced);
