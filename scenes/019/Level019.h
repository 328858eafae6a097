#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class StounLevel019;

// Three trees, four stones: the stacks and the rule that no stone goes on a smaller one.
class Level019Controller : public Component {
public:
    SceneObject* tree1 = nullptr;
    SceneObject* tree2 = nullptr;
    SceneObject* tree3 = nullptr;
    SceneObject* s1 = nullptr;
    SceneObject* s2 = nullptr;
    SceneObject* s3 = nullptr;
    SceneObject* s4 = nullptr;
    std::vector<SceneObject*> arr1, arr2, arr3;
    float stepTime = 0.2f;
    float arrPosition[4] = {-1.5f, -1.25f, -1.05f, -0.85f};

    void start() override;
    // stack: 1..3
    void addGameObjInPosition(SceneObject* stone, int stack);
    void ActivateAllFirstElement();

private:
    std::vector<SceneObject*>& stack(int n);
    SceneObject* tree(int n) const;
    static int sizeOf(SceneObject* stone);
    static void setTouchable(SceneObject* stone, bool on);
};

// One stone: dragged by the finger, dropped on the stack under its x.
class StounLevel019 : public Component {
public:
    bool isTouch = true;
    int size = 0;
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 dragStartPos{0, 0, 0};
    Level019Controller* controller = nullptr;

    void start() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();
};

}  // namespace lk
