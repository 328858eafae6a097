#include "engine/ui/Toggle.h"
#include "engine/core/Registry.h"

using lk::Toggle;
LK_COMPONENT(Toggle, lk::Component) {
    c.field("isOn", &Toggle::isOn).op("setIsOn", &Toggle::setIsOn);
}
