// A symbol-sequence lock, shared by every level that asks for taps in a secret order.
//
// How a scene sets it up:
//   - an object carries `Level024Controller` with `password` (the symbols in the required
//     order, written one after another), `errorAudio` (the sound of a wrong entry) and
//     `helpPoints` (an object carrying `HelpPointsLevel024`);
//   - the tappable points are children (at any depth) of the controller's object, each with a
//     collider, an audio source and `PointLevel024` whose `value` is its symbol; a symbol may be
//     longer than one character, as long as no symbol is the start of another;
//   - `HelpPointsLevel024.arrPoint` lists the progress lights (sprites), usually one per symbol
//     of `password`: each correct tap lights the next, a wrong one puts them all out.
//   - optionally an object on a UI canvas carries `SoundButtonVisible` (with a `button`): it
//     shows only while the game's sound is off, and a tap on it puts it away.
//
//   { "name": "lock", "components": { "Level024Controller": { "password": "CAB",
//       "errorAudio": "lock/error", "helpPoints": "lights" } },
//     "children": [ { "name": "a", "collider": true, "audio": "ding",
//                     "components": { "PointLevel024": { "value": "A" } } }, ... ] }
//
// The door opens the moment the whole password is entered.
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "engine/prefs/Prefs.h"

namespace lk {

class HelpPointsLevel024;

// Collects the symbols tapped so far and compares them with the password.
class Level024Controller : public Component {
public:
    std::string password;
    std::string value;
    AudioSource* errorAudio = nullptr;
    HelpPointsLevel024* helpPoints = nullptr;

    void addText(const std::string& s);

private:
    void check();
    void reset();
};

// A point to tap: it gives its symbol to the controller above it.
class PointLevel024 : public Component {
public:
    std::string value;
    Level024Controller* levelController = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
};

// The progress lights: one more is lit for each correct symbol.
class HelpPointsLevel024 : public Component {
public:
    std::vector<Sprite*> arrPoint;
    int currentPos = 0;

    void start() override;
    void nextPointCreate();
    void disableAllPoint();
};

// A sign asking for the sound to be switched on: the sequence is heard as much as seen.
class SoundButtonVisible : public Component {
public:
    void start() override;
    void OnClick();
};

// --- Level024Controller ---

void Level024Controller::addText(const std::string& s) {
    // Solved: the door is open and the entry stays whole; more taps only ring.
    if (!password.empty() && value == password) return;
    value += s;
    check();
    log::info(value);
}

void Level024Controller::check() {
    // A prefix of the password goes on; anything else (a wrong symbol at any place, the last
    // included, or an entry longer than the password) starts over.
    if (value.size() > password.size() || password.compare(0, value.size(), value) != 0) {
        reset();
        return;
    }
    helpPoints->nextPointCreate();
    if (value.size() == password.size()) level::openExit();
}

void Level024Controller::reset() {
    value.clear();
    errorAudio->play();
    helpPoints->disableAllPoint();
}

// --- PointLevel024 ---

void PointLevel024::start() { levelController = object()->getInParent<Level024Controller>(); }

void PointLevel024::OnTouchDown() {
    object()->setLocalScale(Vec3(0.9f, 0.9f, 0.9f));
    if (levelController) levelController->addText(value);
    level::play(object());
}

void PointLevel024::OnTouchUp() { object()->setLocalScale(Vec3(1, 1, 1)); }

// --- HelpPointsLevel024 ---

void HelpPointsLevel024::start() { disableAllPoint(); }

void HelpPointsLevel024::nextPointCreate() {
    if (currentPos >= (int)arrPoint.size()) return;
    arrPoint[currentPos]->color = Color{1, 1, 1, 1};
    ++currentPos;
}

void HelpPointsLevel024::disableAllPoint() {
    currentPos = 0;
    for (Sprite* s : arrPoint) s->color = Color{1, 1, 1, 0.2f};
}

// --- SoundButtonVisible ---

void SoundButtonVisible::start() {
    if (engine().prefs().getInt("Sound", 1) != 0) object()->setActive(false);
}

void SoundButtonVisible::OnClick() { object()->setActive(false); }

}  // namespace lk

using lk::HelpPointsLevel024;
using lk::Level024Controller;
using lk::PointLevel024;
using lk::SoundButtonVisible;
LK_CLASS(Level024Controller, lk::Component);
LK_FIELDS(Level024Controller, password, value, errorAudio, helpPoints);
LK_REQUIRED(Level024Controller, errorAudio, helpPoints);
LK_OPS(Level024Controller, addText);
LK_CLASS(PointLevel024, lk::Component);
LK_FIELDS(PointLevel024, value);
LK_OPS(PointLevel024, OnTouchDown, OnTouchUp);
LK_CLASS(HelpPointsLevel024, lk::Component);
LK_FIELDS(HelpPointsLevel024, arrPoint, currentPos);
LK_REQUIRED(HelpPointsLevel024, arrPoint);
LK_OPS(HelpPointsLevel024, nextPointCreate, disableAllPoint);
LK_CLASS(SoundButtonVisible, lk::Component);
LK_OPS(SoundButtonVisible, OnClick);
