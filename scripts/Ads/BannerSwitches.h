#pragma once
#include "engine/core/Registry.h"

namespace lk {

// Keeps the banner hidden in its scene, hiding it again every maxTime seconds.
class KeepBannerHidden : public Component {
public:
    float maxTime = 2.0f;
    float currentTime = 0;
    void start() override;
    void update() override;
};

// Shows a fresh banner when its scene starts.
class ShowBannerOnStart : public Component {
public:
    void start() override;
};

}  // namespace lk
