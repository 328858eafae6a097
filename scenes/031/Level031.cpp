#include <cmath>
#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The swipe lock: every stroke on the pad is one of eight directions; the strokes must spell
// the combination, and a wrong one clears what was entered.
class Level031Controller : public Component {
public:
    std::string password;
    AudioSource* errorAudio = nullptr;
    std::string value;
    float dragLench = 40;
    Vec2 dragStartPosition{0, 0};
    bool checkInput = true;
    std::vector<SceneObject*> arrPoint;

    void start() override;
    void OnTouchDown(Vec2 p);
    void OnTouchDrag(Vec2 p);
    void addText(const std::string& letter);
    void checkPassword();
    void showPoint();
    void reset();
    void finish();
};

void Level031Controller::start() {
    value = "";
    for (SceneObject* m : arrPoint) m->setActive(false);
}

void Level031Controller::OnTouchDown(Vec2 p) {
    dragStartPosition = p;
    checkInput = true;
}

void Level031Controller::OnTouchDrag(Vec2 p) {
    if (!checkInput) return;
    const float L = dragLench, h = L / 2;
    // dx > 0: the finger went left; dy > 0: it went down. The straight strokes need strictly
    // more than L along their axis; the slanted ones take L itself.
    const float dx = dragStartPosition.x - p.x, dy = dragStartPosition.y - p.y;
    struct Stroke {
        bool holds;
        const char* letter;
        const char* word;
    };
    const Stroke strokes[] = {
        {dx > L && std::fabs(dy) < h, "l", "left"},
        {dx < -L && std::fabs(dy) < h, "r", "right"},
        {dy > L && std::fabs(dx) < h, "d", "down"},
        {dy < -L && std::fabs(dx) < h, "t", "top"},
        {dx >= L && dy > h, "w", "left_down"},
        {dx >= L && dy < -h, "z", "left_top"},
        {dx <= -L && dy > h, "x", "right_down"},
        {dx <= -L && dy < -h, "y", "right_top"},
    };
    for (const Stroke& s : strokes) {
        if (!s.holds) continue;
        addText(s.letter);
        log::info(s.word);
        checkInput = false;  // one letter per touch, however long the drag
        return;
    }
}

void Level031Controller::addText(const std::string& letter) {
    value += letter;
    checkPassword();
    log::info(value);
}

void Level031Controller::checkPassword() {
    const size_t n = value.size(), m = password.size();
    if (n < m) {
        if (password.compare(0, n, value) == 0) {
            level::play(object());
            showPoint();
        } else {
            reset();
        }
    } else if (n == m) {
        level::play(object());
        if (value == password) {
            showPoint();
            finish();
        } else {
            reset();
        }
    }
}

void Level031Controller::showPoint() {
    for (SceneObject* m : arrPoint) {
        if (m->activeSelf()) continue;
        m->setActive(true);
        return;
    }
}

void Level031Controller::reset() {
    value = "";
    errorAudio->play();
    for (SceneObject* m : arrPoint) m->setActive(false);
}

void Level031Controller::finish() {
    level::openExit(1.0f);
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
}

}  // namespace lk

using lk::Level031Controller;
LK_CLASS(Level031Controller, lk::Component);
LK_FIELDS(Level031Controller, password, errorAudio, dragLench, arrPoint);
LK_OPS(Level031Controller, OnTouchDown, OnTouchDrag, addText, checkPassword, showPoint, reset, finish);
LK_REQUIRED(Level031Controller, errorAudio, arrPoint);
