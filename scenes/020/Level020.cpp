/*
 * Runs a drawing puzzle in which taps on points switch ready-made line objects on. A tapped point
 * marks itself and passes its number to the controller, which joins it to the previous tap and
 * then checks the result. The drawing itself lives in the active flags of the ten lines; the list
 * of taps only supplies the last two points and the length of the try. A try ends at the sixth
 * tap, either solved or wiped by deselectAll.
 */
#include <algorithm>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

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
    // Points tapped in the current try, oldest first, repeats included.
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

// --- Level020Controller ---

void Level020Controller::start() {
    arr.clear();
    deselectAll();
}

SceneObject* Level020Controller::line(int a, int b) const {
    // Lines have no direction: taps 5 then 1 are swapped to 1 and 5, giving key 15 and l_15.
    if (a > b) std::swap(a, b);
    switch (a * 10 + b) {
        case 12: return l_12;
        case 13: return l_13;
        case 14: return l_14;
        case 15: return l_15;
        case 23: return l_23;
        case 24: return l_24;
        case 25: return l_25;
        case 34: return l_34;
        case 35: return l_35;
        case 45: return l_45;
        default: return nullptr;  // the same point twice, or a number outside 1..5
    }
}

bool Level020Controller::shown(SceneObject* o) { return o && o->activeSelf(); }

void Level020Controller::drawLine(int n) {
    arr.push_back(n);
    if (arr.size() >= 2) {
        // A pair without a line draws nothing, but the tap still counts towards the limit in
        // checkFinish.
        if (SceneObject* l = line(arr[arr.size() - 1], arr[arr.size() - 2])) l->setActive(true);
    }
    checkFinish();
}

// The outline is tested before the limit because five joined lines take six taps, such as 1, 2, 3,
// 4, 5, 1 or 3, 2, 1, 5, 4, 3. With the order reversed, the winning tap would be treated as a
// failed try.
void Level020Controller::checkFinish() {
    const bool outline = shown(l_12) && shown(l_23) && shown(l_34) && shown(l_45) && shown(l_15);
    const bool extra = shown(l_13) || shown(l_35) || shown(l_25) || shown(l_24) || shown(l_14);
    if (outline && !extra) {
        level::openExit(0.5f);
        // a closing zoom that keeps the whole finished drawing in sight
        Tween::scaleLocal(object(), Vec3(1.2f, 1.2f, 1), 2.0f);
        for (SceneObject* p : {p1, p2, p3, p4, p5})
            if (auto* c = p->get<Collider2D>()) c->setEnabled(false);
    } else if (arr.size() > 5) {
        level::play(audioError);
        deselectAll();
    }
}

void Level020Controller::deselectAll() {
    for (SceneObject* l : {l_12, l_13, l_14, l_15, l_23, l_24, l_25, l_34, l_35, l_45}) l->setActive(false);
    for (SceneObject* p : {p1, p2, p3, p4, p5}) {
        p->setLocalScale(Vec3(1, 1, 1));
        if (auto* pt = p->get<PointLevel020>(); pt && pt->point2) pt->point2->setActive(false);
    }
    // Without this the first tap of the next try would be joined to the last point of the failed
    // one.
    arr.clear();
}

// --- PointLevel020 ---

void PointLevel020::start() { point2->setActive(false); }

// The mark and the smaller scale are set before drawLine, since that call may end in deselectAll,
// which has to undo them for this point too.
void PointLevel020::OnTouchDown() {
    if (auto* a = object()->getInParent<AudioSource>()) a->play();
    object()->setLocalScale(Vec3(0.95f, 0.95f, 0.95f));
    point2->setActive(true);
    const std::string& name = object()->name;
    // A name ending in "3" gives 3; an empty name gives 0, which matches no line.
    const int n = name.empty() ? 0 : name.back() - '0';
    if (auto* c = object()->getInParent<Level020Controller>()) c->drawLine(n);
}

}  // namespace lk

using lk::Level020Controller;
using lk::PointLevel020;
LK_CLASS(Level020Controller, lk::Component);
LK_FIELDS(Level020Controller, l_12, l_13, l_14, l_15, l_23, l_24, l_25, l_34, l_35, l_45, p1, p2, p3, p4, p5, audioError);
LK_REQUIRED(Level020Controller, l_12, l_13, l_14, l_15, l_23, l_24, l_25, l_34, l_35, l_45, p1, p2, p3, p4, p5, audioError);
LK_OPS(Level020Controller, drawLine, checkFinish, deselectAll);
LK_CLASS(PointLevel020, lk::Component);
LK_FIELDS(PointLevel020, point2);
LK_REQUIRED(PointLevel020, point2);
LK_OPS(PointLevel020, OnTouchDown);
