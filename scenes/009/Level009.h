#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class AudioSource;

// The rock in front of the door: blown away once both sticks are in place and lit.
class Bomb009 : public Component {
public:
    SceneObject* scene = nullptr;  // everything that shakes with the blast
    SceneObject* stoun = nullptr;
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    SceneObject* fire_1 = nullptr;
    SceneObject* fire_2 = nullptr;

    void fireBomb();
    void fire1();
    void fire2();
};

// The sand heap over the dynamite holes: each sideways sweep throws sand off and lowers it.
class Sand009 : public Component {
public:
    SceneObject* sand = nullptr;  // the sand flying off
    Vec2 oldPos{0, 0};
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    AudioSource* sandAudio = nullptr;

    void OnTouchDown(Vec2 pos);
    void OnTouchDrag(Vec2 pos);
    void disableObj();
};

// A hole for a stick of dynamite: takes a stick, and lights both once both are in.
class ShowDinamit009 : public Component {
public:
    SceneObject* fire1 = nullptr;
    SceneObject* fire2 = nullptr;
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    SceneObject* bomb = nullptr;

    void start() override;
    void showDinamit();
    void fireDinamit();
    void fireBomb();
};

}  // namespace lk
