#pragma once
#include "engine/core/Component.h"

namespace lk {

// The main sound setting, cycling on (1) -> sounds only (2) -> silent (0) -> on.
class ButtonSoundMusic : public Component {
public:
    SceneObject* bgMusicDesignation = nullptr;  // shown while the music is on
    SceneObject* checkmark = nullptr;           // shown while everything is silent

    void start() override;
    void OnClick();

private:
    void marks(bool check, bool music);
};

}  // namespace lk
