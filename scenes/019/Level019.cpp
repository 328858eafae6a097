/*
 * Runs a stacking puzzle that is solved when all four stones stand on the third tree. A stone
 * follows the finger and on release hands itself to the controller, which either sends it back or
 * moves it to the stack under it. The three lists hold the state of the board, while the colliders
 * decide which stone can be picked up. A release switches all four colliders off; after stepTime
 * they come back for the top stones only, and the win is checked at that moment.
 */
#include <algorithm>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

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
    // Each list runs from the bottom stone to the top one, so back() is the stone that may be
    // taken or covered.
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
    // Offset from the finger to the stone, not a position: adding it to the finger's place keeps
    // the stone from jumping when the drag begins.
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 dragStartPos{0, 0, 0};
    Level019Controller* controller = nullptr;

    void start() override;
    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();
};

// --- Level019Controller ---

void Level019Controller::start() {
    arr1 = {s4, s3, s2, s1};
    arr2.clear();
    arr3.clear();
}

std::vector<SceneObject*>& Level019Controller::stack(int n) { return n == 1 ? arr1 : n == 2 ? arr2 : arr3; }
SceneObject* Level019Controller::tree(int n) const { return n == 1 ? tree1 : n == 2 ? tree2 : tree3; }

int Level019Controller::sizeOf(SceneObject* stone) {
    auto* s = stone->get<StounLevel019>();
    return s ? s->size : 0;
}

void Level019Controller::setTouchable(SceneObject* stone, bool on) {
    if (auto* c = stone->get<Collider2D>()) c->setEnabled(on);
}

void Level019Controller::addGameObjInPosition(SceneObject* stone, int n) {
    // All stones stay untouchable while the tween runs, so the stacks cannot change again before
    // ActivateAllFirstElement.
    for (SceneObject* s : {s1, s2, s3, s4}) setTouchable(s, false);
    level::play(object());
    std::vector<SceneObject*>& target = stack(n);
    // the stone's own stack counts too: dropping it back where it was is a refused move
    if (!target.empty() && sizeOf(stone) >= sizeOf(target.back())) {
        if (auto* st = stone->get<StounLevel019>()) Tween::moveLocal(stone, st->dragStartPos, stepTime);
    } else {
        // The caller does not say where the stone came from, so it is taken out of every list;
        // left in its old one, it would count twice.
        for (int i = 1; i <= 3; ++i) {
            auto& v = stack(i);
            v.erase(std::remove(v.begin(), v.end(), stone), v.end());
        }
        target.push_back(stone);
        // Counted after the push: the third stone on a tree gives height 3 and y = arrPosition[2]
        // = -1.05.
        const int height = (int)target.size();
        Tween::moveLocal(stone, Vec3(tree(n)->position().x, arrPosition[std::clamp(height, 1, 4) - 1], stone->localPosition().z),
                         stepTime);
    }
    invokeLater("ActivateAllFirstElement", stepTime);
}

void Level019Controller::ActivateAllFirstElement() {
    for (int i = 1; i <= 3; ++i) {
        auto& v = stack(i);
        for (size_t k = 0; k < v.size(); ++k) setTouchable(v[k], k + 1 == v.size());
    }
    // Has to follow the loop, which has just made the top stone of arr3 touchable again.
    if (arr3.size() == 4) {
        level::openExit();
        for (SceneObject* s : {s1, s2, s3, s4}) setTouchable(s, false);
        if (auto* an = object()->get<Animator>()) an->setTrigger("finish");
    }
}

// --- StounLevel019 ---

namespace {
Vec3 worldOf(Vec2 screen) { return Camera::main()->screenToWorld(screen, 0); }
}  // namespace

void StounLevel019::start() {
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level019Controller>();
}

void StounLevel019::OnTouchDown(Vec2 point) {
    if (!isTouch || !controller) return;
    for (SceneObject* s : {controller->s1, controller->s2, controller->s3, controller->s4})
        if (s != object())
            if (auto* c = s->get<Collider2D>()) c->setEnabled(false);
    dragStartPos = object()->position();
    touchDragStartPos = dragStartPos - worldOf(point);
}

void StounLevel019::OnTouchDrag(Vec2 point) {
    auto* c = object()->get<Collider2D>();
    // The collider doubles as the lock: a drag still going on after the drop is ignored.
    if (!isTouch || !c || !c->enabled()) return;
    object()->setPosition(worldOf(point) + touchDragStartPos);
}

void StounLevel019::OnTouchUp() {
    if (!controller) return;
    const float x = object()->position().x;
    // Both bounds are strict, so x = -1 already belongs to the second stack.
    controller->addGameObjInPosition(object(), x < -1 ? 1 : x < 0.7f ? 2 : 3);
}

}  // namespace lk

using lk::Level019Controller;
using lk::StounLevel019;
LK_CLASS(Level019Controller, lk::Component);
LK_FIELDS(Level019Controller, tree1, tree2, tree3, s1, s2, s3, s4, stepTime);
LK_REQUIRED(Level019Controller, tree1, tree2, tree3, s1, s2, s3, s4);
LK_OPS(Level019Controller, ActivateAllFirstElement);
LK_CLASS(StounLevel019, lk::Component);
LK_FIELDS(StounLevel019, isTouch, size);
LK_OPS(StounLevel019, OnTouchDown, OnTouchDrag, OnTouchUp);
