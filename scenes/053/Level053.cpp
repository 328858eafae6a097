/*
 * Drives the puzzle by one number, step, which goes from 0 (asleep) to 1 (woken) to 10 (lamp lit).
 * voron1Show makes the first move; showVoron swaps the caged crow for the free one and books
 * rotaoteFan, which makes the second. LeverLevel053 looks up the controller and only reads step,
 * while CrowLevel053 just plays a sound and leaves the state alone.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// A crow asleep in a cage. Woken, and let out with the key, it flaps its wings at the wind
// wheel, whose dynamo lights the lamp; then the lever opens the door.
class Level053Controller : public Component {
public:
    SceneObject* cell = nullptr;
    SceneObject* voron1 = nullptr;
    SceneObject* voron = nullptr;
    SceneObject* fan = nullptr;
    SceneObject* lamp = nullptr;
    AudioSource* voronAudio = nullptr;
    int step = 0;

    void start() override;
    void voronAudioPlay();
    void voron1Show();
    void showVoron();
    void rotaoteFan();
    void electrickAudioPlay();
    void hideVoron();
};

class LeverLevel053 : public Component {
public:
    Level053Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
};

class CrowLevel053 : public Component {
public:
    AudioSource* voronAudio = nullptr;

    void OnTouchDown();
};

namespace {

void trigger(SceneObject* o, const char* name) {
    if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

}  // namespace

// --- Level053Controller ---

void Level053Controller::start() {
    // Comes before the first caw, since voronAudioPlay does nothing unless step is 0. It also
    // overrides a value set through LK_FIELDS.
    step = 0;
    voronAudioPlay();
}

// The caged crow caws now and then until it is woken.
void Level053Controller::voronAudioPlay() {
    if (step != 0) return;
    voronAudio->play();
    invokeLater("voronAudioPlay", (float)engine().random().range(1, 5));
}

void Level053Controller::voron1Show() {
    // Only the first waking counts: a later one would set step from 10 back to 1 and the lever
    // would stop opening the exit.
    if (step != 0) return;
    trigger(voron1, "fan");
    level::play(cell);
    step = 1;
}

void Level053Controller::showVoron() {
    // With the crow still asleep this returns before useUpItem, so the item is not spent.
    if (step <= 0) return;
    voronAudio->play();
    voron1->setActive(false);
    voron->setActive(true);
    trigger(voron, "fan");
    voronAudio->play();
    // step stays 1 during this second, so a lever pulled now does not open the exit yet.
    invokeLater("rotaoteFan", 1.0f);
    level::useUpItem();
}

void Level053Controller::rotaoteFan() {
    trigger(fan, "fan");
    electrickAudioPlay();
    if (auto* s = lamp->get<Sprite>()) s->color = Color{1, 0.92156863f, 0.015686275f, 1};
    // Set whether or not the lamp has a Sprite to colour; the lever depends on this number, not on
    // the lamp.
    step = 10;
    invokeLater("hideVoron", 3.0f);
}

void Level053Controller::electrickAudioPlay() {
    level::play(voron);
    invokeLater("electrickAudioPlay", 1.6f);
}

// The crow is moved away but not switched off, and step stays 10, so the lever works during the
// flight and after it.
void Level053Controller::hideVoron() {
    const Vec3 p = voron->position();
    Tween::moveLocal(voron, Vec3(-3, 6, p.z), 1.0f);
    voronAudio->play();
}

// --- LeverLevel053 ---

void LeverLevel053::start() {
    // Without an object named Items, controller keeps the value it got through LK_FIELDS.
    if (SceneObject* items = engine().findAny("Items")) controller = items->get<Level053Controller>();
}

void LeverLevel053::OnTouchDown() {
    object()->setLocalScale(Vec3(1, -1, 1));
    level::play(object());
    // Tested on each press: at step 0 or 1 the lever flips and sounds, and can be tried again
    // later.
    if (controller->step == 10) level::openExit();
}

void LeverLevel053::OnTouchUp() {
    object()->setLocalScale(Vec3(1, 1, 1));
    level::play(object());
}

// --- CrowLevel053 ---

void CrowLevel053::OnTouchDown() { voronAudio->play(); }

}  // namespace lk

using lk::CrowLevel053;
using lk::Level053Controller;
using lk::LeverLevel053;
LK_CLASS(Level053Controller, lk::Component);
LK_FIELDS(Level053Controller, cell, voron1, voron, fan, lamp, voronAudio, step);
LK_REQUIRED(Level053Controller, cell, voron1, voron, fan, lamp, voronAudio);
LK_OPS(Level053Controller, voronAudioPlay, voron1Show, showVoron, rotaoteFan, electrickAudioPlay, hideVoron);
LK_CLASS(LeverLevel053, lk::Component);
LK_FIELDS(LeverLevel053, controller);
LK_OPS(LeverLevel053, OnTouchDown, OnTouchUp);
LK_CLASS(CrowLevel053, lk::Component);
LK_FIELDS(CrowLevel053, voronAudio);
LK_REQUIRED(CrowLevel053, voronAudio);
LK_OPS(CrowLevel053, OnTouchDown);
