#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The moon stone: the symbols tapped so far, checked against the hidden order. Its progress
// stars are the HelpPointsLevel024 of the object `helpPoints`, reached through the registry
// (that class lives with the level that first used it and has no header).
class Level050Controller : public Component {
public:
    std::string password;
    std::string value;
    AudioSource* errorAudio = nullptr;
    SceneObject* helpPoints = nullptr;

    void start() override;
    void addText(const std::string& s);
    void checkPassword();
    void reset();
    void finish();

private:
    Component* points_ = nullptr;
    void points(const char* op);
};

// A symbol on the stone: pressed, it gives its symbol to the controller above it.
class Level050Point : public Component {
public:
    std::string value;
    Level050Controller* levelController = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
};

// --- Level050Controller ---

void Level050Controller::start() {
    value.clear();
    points_ = helpPoints->getByClass("HelpPointsLevel024");
    if (!points_) log::info("Level050Controller: " + helpPoints->path() + " has no HelpPointsLevel024");
}

void Level050Controller::points(const char* op) {
    if (!points_) return;
    if (const OpInfo* o = points_->cls()->op(op)) o->call(points_, Arg());
}

void Level050Controller::addText(const std::string& s) {
    value += s;
    checkPassword();
    log::info(value);
}

void Level050Controller::checkPassword() {
    const size_t n = value.size(), m = password.size();
    // Past the whole password (taps while the door opens) nothing more is checked.
    if (n > m) return;
    if (password.compare(0, n, value) != 0) {
        reset();
        return;
    }
    points("nextPointCreate");
    if (n == m) finish();
}

void Level050Controller::reset() {
    value.clear();
    errorAudio->play();
    points("disableAllPoint");
}

void Level050Controller::finish() {
    level::openExit(1.0f);
    if (auto* a = object()->get<Animator>()) a->setTrigger("finish");
}

// --- Level050Point ---

void Level050Point::start() { levelController = object()->getInParent<Level050Controller>(); }

void Level050Point::OnTouchDown() {
    object()->setLocalScale(Vec3(0.9f, 0.9f, 0.9f));
    if (levelController) levelController->addText(value);
    level::play(object());
}

void Level050Point::OnTouchUp() { object()->setLocalScale(Vec3(1, 1, 1)); }

}  // namespace lk

using lk::Level050Controller;
using lk::Level050Point;
LK_CLASS(Level050Controller, lk::Component);
LK_FIELDS(Level050Controller, password, value, errorAudio, helpPoints);
LK_REQUIRED(Level050Controller, errorAudio, helpPoints);
LK_OPS(Level050Controller, addText, checkPassword, reset, finish);
LK_CLASS(Level050Point, lk::Component);
LK_FIELDS(Level050Point, value);
LK_OPS(Level050Point, OnTouchDown, OnTouchUp);
