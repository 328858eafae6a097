#pragma once
#include "engine/core/Registry.h"

namespace lk {

// Names one touch message of the touch engine.
enum class TouchMethod { OnTouchClick = 0, OnTouchDown = 1, OnTouchUp = 2, OnTouchDrag = 3 };

}  // namespace lk

LK_ENUM_NAMES(lk::TouchMethod, {"OnTouchClick", 0}, {"OnTouchDown", 1}, {"OnTouchUp", 2}, {"OnTouchDrag", 3})
