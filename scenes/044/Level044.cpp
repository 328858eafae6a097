/*
 * Resolves a strike from the eagle's x at the moment of the tap. attackTop lifts the cobra and
 * picks a branch: a hit runs through setCobra and disableEagle to the open exit, a miss through
 * goTooStartPos and activateTop, which hands the control back. These steps follow one another by
 * name through invokeLater, so their delays have to match the tweens they wait for.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class AudioSource;

// The cobra in its basket and the eagle gliding over: strike upward while the eagle is right
// overhead and the cobra takes it.
class Level044Controller : public Component {
public:
    SceneObject* cobra = nullptr;
    SceneObject* eagle = nullptr;
    SceneObject* top = nullptr;  // the control for the upward strike
    AudioSource* eagleAudio = nullptr;
    AudioSource* snakeAudio = nullptr;
    Vec3 startPos{0, 0, 0};

    void start() override;
    void playAudioEagle();
    void attackLeft();
    void attackRight();
    void attackTop();
    void setCobra();
    void disableEagle();
    void goTooStartPos();
    void activateTop();
};

namespace {
void setTrigger(SceneObject* o, const char* name) {
    if (auto* a = o->get<Animator>()) a->setTrigger(name);
}
}  // namespace

void Level044Controller::start() {
    // Kept in local space because goTooStartPos moves the cobra back with a local tween.
    startPos = cobra->localPosition();
    playAudioEagle();
}

void Level044Controller::playAudioEagle() {
    // the cries end with the eagle
    if (!object()->activeInHierarchy()) return;
    eagleAudio->play();
    invokeLater("playAudioEagle", (float)engine().random().range(3, 5));
}

void Level044Controller::attackLeft() {
    setTrigger(cobra, "left");
    snakeAudio->play();
}

void Level044Controller::attackRight() {
    setTrigger(cobra, "right");
    snakeAudio->play();
}

void Level044Controller::attackTop() {
    // Off for the whole strike, so strikes cannot overlap; only the miss path turns it on again.
    top->setActive(false);
    snakeAudio->play();
    const Vec3 p = cobra->localPosition();
    Tween::moveLocal(cobra, Vec3(p.x, p.y + 1.5f, p.z), 0.1f);
    const float x = eagle->position().x;
    // Both bounds are strict: x = 0.9 is a hit, x = 1 a miss.
    if (x > -1 && x < 1) {
        invokeLater("setCobra", 0.1f);
        eagleAudio->play();
    } else {
        invokeLater("goTooStartPos", 0.1f);
    }
}

void Level044Controller::setCobra() {
    const Vec3 e = eagle->position();
    // The lift lasts as long as the delay before this call, so a tween still running could pull
    // the cobra off the eagle.
    Tween::cancel(cobra, TweenKind::Position);
    cobra->setPosition(Vec3(e.x, e.y - 1, e.z));
    cobra->setParent(eagle);
    invokeLater("disableEagle", 0.5f);
}

void Level044Controller::disableEagle() {
    eagle->setActive(false);
    level::openExit();
    // playAudioEagle tests this object, not the eagle, before it re-arms.
    object()->setActive(false);
}

void Level044Controller::goTooStartPos() {
    Tween::moveLocal(cobra, startPos, 0.2f);
    // Waits out the 0.2 s return: attackTop adds 1.5 to the current height, so a strike begun
    // halfway down would end too high.
    invokeLater("activateTop", 0.2f);
}

void Level044Controller::activateTop() { top->setActive(true); }

}  // namespace lk

using lk::Level044Controller;
LK_CLASS(Level044Controller, lk::Component);
LK_FIELDS(Level044Controller, cobra, eagle, top, eagleAudio, snakeAudio);
LK_REQUIRED(Level044Controller, cobra, eagle, top, eagleAudio, snakeAudio);
LK_OPS(Level044Controller, playAudioEagle, attackLeft, attackRight, attackTop, setCobra, disableEagle,
       goTooStartPos, activateTop);
