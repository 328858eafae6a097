#include "engine/ui/Toggle.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

namespace lk {

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    bool changed = on != isOn;
    setIsOnWithoutNotify(on);
    if (!changed) return;
    CallbackList cbs = onValueChanged;  // a handler may edit the list
    for (auto& cb : cbs) cb.invoke();
}

bool Toggle::performClick() {
    if (!interactable || !isActiveAndEnabled()) return false;
    setIsOn(!isOn);
    object()->send("OnClick");
    return true;
}

Color Toggle::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// The mark stays active (scripts find it by name); only its drawing and hit area follow isOn.
void Toggle::showGraphic() {
    if (!graphic || graphic == object()) return;
    for (auto* w : graphic->getAll<Widget>()) w->setEnabled(isOn);
    for (auto* t : graphic->getAll<Text>()) t->setEnabled(isOn);
}

}  // namespace lk

using lk::Toggle;
LK_CLASS(Toggle, lk::Component);
LK_FIELDS(Toggle, isOn, interactable, graphic, normalColor, pressedColor, disabledColor, onValueChanged);
LK_OPS(Toggle, setIsOn);
