/*
 * Runs a magic-square puzzle whose circles are swapped by dragging. A dragged circle remembers the
 * circle it last ran into; on release the two slide into each other's places and the desk swaps
 * their entries in arrObj, whose order stands for the grid. The desk switches the colliders off
 * for the swap, and half a second later checkFinish switches them on again and adds up the lines.
 * Screen positions are not read for the result, so a swap has to go through chancheArrPos to
 * count.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level065Controller;

// A numbered circle on the desk. Dragged over another and let go, the two trade places.
class CircleLevel065 : public Component {
public:
    SceneObject* lastColideObj = nullptr;
    Vec3 startPos{0, 0, 0};
    Vec3 posCurrentObj{0, 0, 0};
    int number = 0;
    Level065Controller* controller = nullptr;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(Collider2D* other) override;
    void OnTouchDown();
    void OnTouchDrag(Vec2 p);
    void OnTouchUp();
    void nullLastColide();
};

// The desk and its three by three grid: every row, column and diagonal adding up to 15 opens
// the door.
class Level065Controller : public Component {
public:
    std::vector<CircleLevel065*> arrObj;
    std::vector<Collider2D*> arrColider;

    void start() override;
    void chancheArrPos(SceneObject* a, SceneObject* b);
    void checkFinish();
};

// --- CircleLevel065 ---

void CircleLevel065::start() {
    startPos = object()->position();
    if (SceneObject* desk = engine().find("desk")) controller = desk->get<Level065Controller>();
    // one circle at a time: two fingers could otherwise drop two circles on one place
    engine().input().multiTouchEnabled = false;
}

// However the scene is left, the next one has multi-touch again.
void CircleLevel065::onDestroy() { engine().input().multiTouchEnabled = true; }

void CircleLevel065::onTriggerEnter(Collider2D* other) {
    if (other && other->object()->name.find("circle") != std::string::npos) lastColideObj = other->object();
}

void CircleLevel065::OnTouchDown() {
    const Vec3 l = object()->localPosition();
    object()->setLocalPosition(Vec3(l.x, l.y, l.z - 1));  // in front while it is dragged
    posCurrentObj = Vec3(l.x, l.y, startPos.z);
    level::play(object());
}

void CircleLevel065::OnTouchDrag(Vec2 p) {
    auto* col = object()->get<Collider2D>();
    if (!col || !col->enabled()) return;
    const Vec3 w = Camera::main()->screenToWorld(p, 0);
    object()->setPosition(Vec3(w.x, w.y, object()->position().z));
}

void CircleLevel065::OnTouchUp() {
    if (SceneObject* other = lastColideObj) {
        // Read before the partner is pulled forward, so the dragged circle comes to rest at the
        // partner's old depth, not half a unit nearer.
        const Vec3 q = other->localPosition();
        other->setLocalPosition(Vec3(q.x, q.y, q.z - 0.5f));
        Tween::moveLocal(object(), q, 0.2f);
        Tween::moveLocal(other, posCurrentObj, 0.2f);
        if (controller) controller->chancheArrPos(object(), other);
        // The partner may have noted this circle in turn; left there, a mere tap on it would swap
        // the two back.
        if (auto* c = other->get<CircleLevel065>()) c->lastColideObj = nullptr;
        lastColideObj = nullptr;
    } else {
        object()->setLocalPosition(posCurrentObj);
    }
    level::play(object());
}

void CircleLevel065::nullLastColide() { lastColideObj = nullptr; }

// --- Level065Controller ---

void Level065Controller::start() {
    arrColider.clear();
    for (CircleLevel065* c : arrObj) arrColider.push_back(c ? c->object()->get<Collider2D>() : nullptr);
}

void Level065Controller::chancheArrPos(SceneObject* a, SceneObject* b) {
    for (Collider2D* c : arrColider)
        if (c) c->setEnabled(false);
    auto at = [&](SceneObject* o) {
        return std::find_if(arrObj.begin(), arrObj.end(), [o](CircleLevel065* c) { return c && c->object() == o; });
    };
    auto ia = at(a), ib = at(b);
    // The pointers trade slots and carry their numbers along; if either circle is not listed, the
    // order stays as it was.
    if (ia != arrObj.end() && ib != arrObj.end()) std::iter_swap(ia, ib);
    // Longer than the 0.2 slide, so touches return after both circles have settled.
    invokeLater("checkFinish", 0.5f);
}

void Level065Controller::checkFinish() {
    // Comes before the early return below: an unsolved grid must get its colliders back too, or no
    // circle could be dragged again.
    for (Collider2D* c : arrColider)
        if (c) c->setEnabled(true);
    int n[9];
    for (int i = 0; i < 9; ++i) n[i] = arrObj[i]->number;
    // Places count row by row, so 0, 4, 8 and 2, 4, 6 are the diagonals. The order 2 7 6, 9 5 1, 4
    // 3 8 passes: its diagonals 2+5+8 and 6+5+4 make 15 as well.
    const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (auto& l : lines)
        if (n[l[0]] + n[l[1]] + n[l[2]] != 15) return;
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
    level::openExit();
}

}  // namespace lk

using lk::CircleLevel065;
using lk::Level065Controller;
LK_CLASS(CircleLevel065, lk::Component);
LK_FIELDS(CircleLevel065, number);
LK_OPS(CircleLevel065, OnTouchDown, OnTouchDrag, OnTouchUp, nullLastColide);
LK_CLASS(Level065Controller, lk::Component);
LK_FIELDS(Level065Controller, arrObj);
LK_REQUIRED_COUNT(Level065Controller, arrObj, 9);
LK_OPS(Level065Controller, checkFinish);
