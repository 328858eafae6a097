#pragma once
#include "engine/core/Component.h"

namespace lk {

// Two guards and one knife: the first stab only wounds, the second one kills.
class Level012Listener : public Component {
public:
    SceneObject* soldier1 = nullptr;
    SceneObject* soldier2 = nullptr;
    SceneObject* knife = nullptr;
    int attak = 0;

    void attakSoldier1();
    void attakSoldier2();
    void kill1();
    void kill2();
    void killSoldier1();
    void killSoldier2();

private:
    void attack(SceneObject* soldier, const char* killOp);
    void killAndDropKnife(SceneObject* soldier, SceneObject* other, float knifeX);
};

// The knife lies unseen until it is touched.
class Knife012 : public Component {
public:
    void OnTouchDown();
};

}  // namespace lk
