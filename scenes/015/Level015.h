#pragma once
#include "engine/core/Component.h"

namespace lk {

// The bear in front of the door roars at anyone who comes near; honey makes him leave.
class Bear_level015 : public Component {
public:
    SceneObject* bear2 = nullptr;

    void OnTouchDown() { BearRoar(); }
    void BearRoar();
    void PlayAudio();
    void showBear2();
};

// The bees over the hive: they buzz every 2 s until the fire smokes them out.
class MuskaLevel015 : public Component {
public:
    SceneObject* fire = nullptr;

    void start() override;
    void PlayAudio();
    void HideBeaz();
    void disableBeaz();
};

// The full honey pot, filled from the hive once the bees are gone.
class Pot3_level015 : public Component {
public:
    SceneObject* muska = nullptr;
    SceneObject* honey = nullptr;

    void ShowPot3();
    void PlayAudio();
};

}  // namespace lk
