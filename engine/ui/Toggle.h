#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Types.h"

namespace lk {

// An on/off UI control. A click flips isOn (running onValueChanged), then sends "OnClick" to its
// object. Its graphic (a check mark object) is drawn only while it is on.
class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    SceneObject* graphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList onValueChanged;

    // Runs onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void start() override { showGraphic(); }
    // What a click does (the UI pass and ui::clickAt call it after their hit test).
    bool performClick();
    Color tint() const;
    bool pressed() const { return pressed_; }
    void setPressedLook(bool on) { pressed_ = on; }
    void onCopied() override { pressed_ = false; }

private:
    void showGraphic();
    bool pressed_ = false;
};

}  // namespace lk
