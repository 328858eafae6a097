#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class AudioSource;

// The level's exit door. Opening it completes the level: door animation, arrow, exit button,
// backdrop, two sounds, an interstitial request and the progress update, once per scene load.
class Exit : public Component {
public:
    int levelId = 1;
    bool isTouchToOpen = true;
    std::string requiredObjectToOpen;
    SceneObject* door = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* exitButton = nullptr;
    SceneObject* exitBackground = nullptr;
    AudioSource* soundBeep = nullptr;
    AudioSource* soundOpen = nullptr;
    bool isOpened = false;

    // Whether the door answers touches: also switches the door object's own collider.
    bool IsTouchToOpen() const { return isTouchToOpen; }
    void setIsTouchToOpen(bool value);

    void open();
    void openDelayed(float delay);
    void openDelayed_05() { openDelayed(0.5f); }
    void openDelayed_1() { openDelayed(1.0f); }
    void openDelayed_2() { openDelayed(2.0f); }
    void touchableEnable() { setIsTouchToOpen(true); }
    void touchableDisable() { setIsTouchToOpen(false); }
    int getLevelId() const { return levelId; }

    void OnTouchClick();
    // The inventory item used on the door: an Entity component or its scene object.
    void OnInventoryClick(const Arg& entity);

    void onCreate() override;
};

// The button behind the opened door: goes on to the next level of the table.
class ExitButton : public Component {
public:
    Exit* exit = nullptr;
    void OnTouchClick();
};

// Forwards to the level's door; a target for scene callback lists.
class ExitEvents : public Component {
public:
    Exit* exit = nullptr;
    void open();
    void touchableEnable();
    void touchableDisable();
};

}  // namespace lk
