/*
 * Moves a figure over a grid by arrow presses until its points all lie on finish cells. An arrow
 * press claims a lock on the shared controller and tweens the figure by one step, and the trigger
 * callbacks of points and arrows then react to the cells they meet. A point entering a finish cell
 * has the controller check the whole list; one entering a block shrinks and, after a delay, has
 * the controller put the figure and the points back. Start positions are saved in start(), so the
 * resets rely on it having run.
 */
#include <string>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class PointLevel072;

// The figure on the grid and its points: all points on finish cells solve the level, a point
// on a block sends everything back to the start.
class Level072Controller : public Component {
public:
    std::vector<PointLevel072*> arrPoint;
    SceneObject* man = nullptr;
    Vec3 manStarrtPos{0, 0, 0};
    // One lock for all the arrows, since each of them goes through this controller: a press sets
    // it and a timer in the pressed arrow clears it.
    bool isTouched = false;

    void start() override;
    void resetLevel();
    void checkFinish();
};

// One point of the figure.
class PointLevel072 : public Component {
public:
    bool isFinish = false;
    Level072Controller* controller = nullptr;
    AudioSource* errorAudio = nullptr;
    Vec3 startPos{0, 0, 0};

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void resetLevel();
    void reset();
};

// An arrow next to the figure: a press steps the figure one cell that way. An arrow lying on a
// block is hidden and does nothing.
class ButtonLevel072 : public Component {
public:
    std::string direction;
    Vec3 startScale{1, 1, 1};
    float maxScale = 1.1f;
    SceneObject* man = nullptr;
    // Length of one step in the figure's local units.
    float distance = 0.64f;
    Level072Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
    void resetTouchable();
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
};

namespace {
// Null when there is no "Items" object or it lacks the component, so callers test the result
// before use.
Level072Controller* findController() {
    SceneObject* items = engine().find("Items");
    return items ? items->get<Level072Controller>() : nullptr;
}
void paint(SceneObject* o, const Color& c) {
    if (auto* s = o->get<Sprite>()) s->color = c;
}
const Color kDim{0.4f, 0.4f, 0.4f, 1};
const Color kLit{1, 1, 1, 1};
}  // namespace

// --- Level072Controller ---

void Level072Controller::start() {
    if (man) manStarrtPos = man->position();
    isTouched = false;
}

void Level072Controller::resetLevel() {
    if (man) {
        // a step still under way would carry the figure on from the start
        Tween::cancel(man);
        man->setPosition(manStarrtPos);
    }
    // Runs after the figure is back, so the points' own saved positions are the last ones written.
    for (auto* p : arrPoint)
        if (p) p->reset();
}

void Level072Controller::checkFinish() {
    // Null entries are skipped and don't hold the level back; the first unfinished point ends the
    // check.
    for (auto* p : arrPoint)
        if (p && !p->isFinish) return;
    if (auto* a = object()->get<Animator>()) a->setTrigger("hide");
    level::openExit(1.0f);
}

// --- PointLevel072 ---

void PointLevel072::start() {
    isFinish = false;
    paint(object(), kDim);
    startPos = object()->position();
    if (!controller) controller = findController();
}

void PointLevel072::onTriggerEnter(Collider2D* other) {
    const std::string& n = other->object()->name;
    if (n == "finish") {
        // Set before checkFinish(), which reads this flag too; the other way round the last point
        // to arrive would still count as unfinished.
        isFinish = true;
        paint(object(), kLit);
        if (controller) controller->checkFinish();
        level::play(object());
    } else if (n == "block") {
        Tween::scaleLocal(object(), Vec3(0, 0, 0), 0.5f);
        // The wait outlasts the 0.5 s shrink. reset() sets the scale to 1 without cancelling that
        // tween, so a shorter wait would leave the two competing. The call goes by name, so the
        // string must follow any renaming of the method.
        invokeLater("resetLevel", 1.0f);
        if (errorAudio) errorAudio->play();
    }
}

void PointLevel072::onTriggerExit(Collider2D* other) {
    if (other->object()->name != "finish") return;
    isFinish = false;
    paint(object(), kDim);
}

void PointLevel072::resetLevel() {
    level::play(object());
    if (controller) controller->resetLevel();
}

void PointLevel072::reset() {
    object()->setPosition(startPos);
    object()->setLocalScale(Vec3(1, 1, 1));
    isFinish = false;
}

// --- ButtonLevel072 ---

void ButtonLevel072::start() {
    startScale = object()->localScale();
    // Looked up by name, whatever the field held before; it has to be the object the controller
    // calls man, or a reset would not undo the steps.
    man = engine().find("man");
    if (!controller) controller = findController();
}

void ButtonLevel072::OnTouchDown() {
    auto* s = object()->get<Sprite>();
    // The sprite's enabled flag doubles as the record that the arrow is not on a block.
    if (!s || !s->enabled() || !controller || controller->isTouched) return;
    controller->isTouched = true;
    // Matches the 0.1 s move below. The target is worked out from where the figure is now, so a
    // press accepted halfway through a step, at 0.32 of 0.64, would aim for 0.96 instead of 1.28.
    invokeLater("resetTouchable", 0.1f);
    level::play(object());
    // Scaled from the saved resting size, not the current one, so quick presses don't add up: 1
    // goes to 1.1 each time.
    Tween::scaleLocal(object(), Vec3(startScale.x * maxScale, startScale.y * maxScale, startScale.z), 0.1f);
    if (!man) return;
    // Stays zero for an unknown direction, and the figure then tweens to where it already is.
    Vec3 step{0, 0, 0};
    if (direction == "up") step.y = distance;
    else if (direction == "down") step.y = -distance;
    else if (direction == "left") step.x = -distance;
    else if (direction == "right") step.x = distance;
    Tween::moveLocal(man, man->localPosition() + step, 0.1f);
}

// Has no guard, so it also follows a press that was turned away and just eases to the resting
// scale.
void ButtonLevel072::OnTouchUp() { Tween::scaleLocal(object(), startScale, 0.2f); }

void ButtonLevel072::resetTouchable() {
    if (controller) controller->isTouched = false;
}

void ButtonLevel072::onTriggerEnter(Collider2D* other) {
    if (other->object()->name != "block") return;
    if (auto* s = object()->get<Sprite>()) s->setEnabled(false);
}

void ButtonLevel072::onTriggerExit(Collider2D* other) {
    if (other->object()->name != "block") return;
    if (auto* s = object()->get<Sprite>()) s->setEnabled(true);
}

}  // namespace lk

using lk::ButtonLevel072;
using lk::Level072Controller;
using lk::PointLevel072;
LK_CLASS(Level072Controller, lk::Component);
LK_FIELDS(Level072Controller, arrPoint, man, manStarrtPos, isTouched);
LK_REQUIRED(Level072Controller, arrPoint, man);
LK_OPS(Level072Controller, resetLevel, checkFinish);
LK_CLASS(PointLevel072, lk::Component);
LK_FIELDS(PointLevel072, isFinish, controller, errorAudio, startPos);
LK_REQUIRED(PointLevel072, errorAudio);
LK_OPS(PointLevel072, resetLevel, reset);
LK_CLASS(ButtonLevel072, lk::Component);
LK_FIELDS(ButtonLevel072, direction, startScale, maxScale, man, distance, controller);
LK_REQUIRED(ButtonLevel072, direction);
LK_OPS(ButtonLevel072, OnTouchDown, OnTouchUp, resetTouchable);
