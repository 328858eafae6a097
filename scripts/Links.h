/*
 * Small components for buttons and keys; apart from the Back key, whose target is fixed, they take
 * their target from public fields.
 */
#pragma once
#include <string>
#include "engine/core/Registry.h"

namespace lk {

// The Back key leads to the main menu.
class ButtonBackGoMenu : public Component {
public:
    void update() override;
};

class OpenScene : public Component {
public:
    std::string scene_name;
    void OnClick();
};

class OpenUrlOnClick : public Component {
public:
    std::string url;
    void OnClick();
};

class OpenUrlOnTouchDown : public Component {
public:
    std::string url;
    void OnTouchDown();
};

class OpenUrlOnClickForAnyPlatform : public Component {
public:
    // One address per platform; OnClick() picks between them.
    std::string iOsUrl, androidUrl;
    void OnClick();
};

}  // namespace lk
