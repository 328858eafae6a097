#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// Spot the differences: the marks hide over each difference, one in each half of the picture.
// Finding every pair slides the two halves apart, and the door is behind them.
class Level038Controller : public Component {
public:
    // Marks in pairs: entries 2N-2 and 2N-1 are pair N, the same difference in either half.
    std::vector<SceneObject*> arrSelection;
    SceneObject* img1 = nullptr;
    SceneObject* img2 = nullptr;

    void start() override;
    void openSelection(int n);
    void checkFinish038();
    void openDoor();
};

// One hidden mark; its object name ends in the digit of its pair.
class selectionLevel038 : public Component {
public:
    Level038Controller* controller = nullptr;
    bool isSelected = false;

    void start() override;
    void OnTouchDown();
};

// --- Level038Controller ---

void Level038Controller::start() {
    for (SceneObject* m : arrSelection) Tween::color(m, Color{1, 1, 1, 0}, 0);
}

void Level038Controller::openSelection(int n) {
    const int second = 2 * n - 1, first = 2 * n - 2;
    // a mark whose name names no pair of the list has nothing to reveal
    if (n < 1 || second >= (int)arrSelection.size()) {
        log::error("Level038Controller: no pair " + std::to_string(n) + " among " +
                   std::to_string(arrSelection.size()) + " marks");
        return;
    }
    for (int i : {second, first}) {
        SceneObject* m = arrSelection[i];
        if (auto* s = m->get<selectionLevel038>()) s->isSelected = true;
        if (auto* c = m->get<Collider2D>()) c->setEnabled(false);
        Tween::color(m, Color{1, 1, 1, 1}, 0.5f);
    }
    checkFinish038();
}

void Level038Controller::checkFinish038() {
    for (SceneObject* m : arrSelection) {
        auto* s = m->get<selectionLevel038>();
        if (!s || !s->isSelected) return;
    }
    invokeLater("openDoor", 1.0f);
    level::play(object());
}

void Level038Controller::openDoor() {
    const Vec3 a = img1->localPosition(), b = img2->localPosition();
    Tween::moveLocal(img1, Vec3(a.x + 6, a.y, a.z), 1.0f);
    Tween::moveLocal(img2, Vec3(b.x - 6, b.y, b.z), 1.0f);
    level::openExit(0.5f);
}

// --- selectionLevel038 ---

void selectionLevel038::start() {
    isSelected = false;
    if (SceneObject* items = engine().find("Items")) controller = items->get<Level038Controller>();
}

void selectionLevel038::OnTouchDown() {
    const std::string& name = object()->name;
    const char last = name.empty() ? ' ' : name.back();
    if (controller && last >= '0' && last <= '9') controller->openSelection(last - '0');
    level::play(object());
}

}  // namespace lk

using lk::Level038Controller;
using lk::selectionLevel038;
LK_CLASS(Level038Controller, lk::Component);
LK_FIELDS(Level038Controller, arrSelection, img1, img2);
LK_REQUIRED(Level038Controller, arrSelection, img1, img2);
LK_OPS(Level038Controller, openSelection, checkFinish038, openDoor);
LK_CLASS(selectionLevel038, lk::Component);
LK_OPS(selectionLevel038, OnTouchDown);
