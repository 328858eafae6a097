#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// Five numbered points; every two taps in a row draw the line between them. Solved when the
// drawing is exactly the closed outline 1-2-3-4-5-1.
class Level020Controller : public Component {
public:
    SceneObject* l_12 = nullptr;
    SceneObject* l_13 = nullptr;
    SceneObject* l_14 = nullptr;
    SceneObject* l_15 = nullptr;
    SceneObject* l_23 = nullptr;
    SceneObject* l_24 = nullptr;
    SceneObject* l_25 = nullptr;
    SceneObject* l_34 = nullptr;
    SceneObject* l_35 = nullptr;
    SceneObject* l_45 = nullptr;
    SceneObject* p1 = nullptr;
    SceneObject* p2 = nullptr;
    SceneObject* p3 = nullptr;
    SceneObject* p4 = nullptr;
    SceneObject* p5 = nullptr;
    SceneObject* audioError = nullptr;
    std::vector<int> arr;

    void start() override;
    void drawLine(int n);
    void checkFinish();
    void deselectAll();

private:
    SceneObject* line(int a, int b) const;
    static bool shown(SceneObject* o);
};

// One point: a tap selects it and hands its number (the last character of its name) on.
class PointLevel020 : public Component {
public:
    SceneObject* point2 = nullptr;

    void start() override;
    void OnTouchDown();
};

}  // namespace lk
