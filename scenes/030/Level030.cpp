#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// A lock of points to tap in a secret order. A correct start goes on quietly; a wrong point
// puts every point out and starts over; the whole order opens the door.
class Level030Controller : public Component {
public:
    std::string password;
    std::string value;
    AudioSource* errorAudio = nullptr;
    std::vector<SceneObject*> points;

    void addText(const std::string& s);

private:
    void check();
    void reset();
};

// One point of the lock: it lights when tapped and gives its symbol to the lock above it.
class PointLevel030 : public Component {
public:
    std::string value;
    Level030Controller* levelController = nullptr;

    void start() override;
    void OnTouchDown();
};

// --- Level030Controller ---

void Level030Controller::addText(const std::string& s) {
    // Solved: the door is opening and the entry stays whole.
    if (!password.empty() && value == password) return;
    value += s;
    check();
    log::info(value);
}

void Level030Controller::check() {
    // Only a start of the password goes on; a wrong point at any place, the last included,
    // starts over, so the entry never grows past the password.
    if (value.size() > password.size() || password.compare(0, value.size(), value) != 0) {
        reset();
        return;
    }
    if (value.size() < password.size()) return;
    level::openExit(1.0f);
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
}

void Level030Controller::reset() {
    value.clear();
    for (SceneObject* p : points)
        if (auto* s = p->get<Sprite>()) s->setEnabled(false);
    errorAudio->play();
}

// --- PointLevel030 ---

void PointLevel030::start() { levelController = object()->getInParent<Level030Controller>(); }

void PointLevel030::OnTouchDown() {
    if (auto* s = object()->get<Sprite>()) s->setEnabled(true);
    if (levelController) levelController->addText(value);
    level::play(object());
}

}  // namespace lk

using lk::Level030Controller;
using lk::PointLevel030;
LK_CLASS(Level030Controller, lk::Component);
LK_FIELDS(Level030Controller, password, value, errorAudio, points);
LK_REQUIRED(Level030Controller, password, errorAudio, points);
LK_OPS(Level030Controller, addText);
LK_CLASS(PointLevel030, lk::Component);
LK_FIELDS(PointLevel030, value);
LK_REQUIRED(PointLevel030, value);
LK_OPS(PointLevel030, OnTouchDown);
