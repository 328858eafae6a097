/*
 * Builds the snowman in a fixed order, with SnowLevel027 and Level027Controller taking turns
 * through currentState. Rubbing grows the ball for the current state, then sets the state to -1,
 * which stops further rolling until the controller's matching showRound call moves it on. After
 * the third ball the snow field is switched off and the six parts become available. Once all six
 * are on, the key appears, and touching it sends the snowman aside and enables the collider on
 * "Items".
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The snow field: rubbing it rolls the snowball that is due, until that ball is big enough to
// be picked up and its place on the snowman takes it.
class SnowLevel027 : public Component {
public:
    SceneObject* round1 = nullptr;
    SceneObject* round2 = nullptr;
    SceneObject* round3 = nullptr;
    SceneObject* r1 = nullptr;
    SceneObject* r2 = nullptr;
    SceneObject* r3 = nullptr;
    // 0, 1 and 2 choose the ball to roll; -1 waits for the finished ball to be placed, and 3 means
    // that all are done. The controller writes it too.
    int currentState = 0;
    // Scale added per drag call, not per second.
    float speed = 0.03f;

    void OnTouchDrag();
    void disableObj();

private:
    void roll(SceneObject* ball, SceneObject* place, float limit);
};

// The snowman and the yard's door: balls stacked, six things put on, then the key.
class Level027Controller : public Component {
public:
    SceneObject* round1 = nullptr;
    SceneObject* round2 = nullptr;
    SceneObject* round3 = nullptr;
    SceneObject* stounEnt = nullptr;
    SceneObject* hand1Ent = nullptr;
    SceneObject* hand2Ent = nullptr;
    SceneObject* hatEnt = nullptr;
    SceneObject* carrotEnt = nullptr;
    SceneObject* scarfEnt = nullptr;
    SceneObject* stoun = nullptr;
    SceneObject* hat = nullptr;
    SceneObject* carrot = nullptr;
    SceneObject* hand1 = nullptr;
    SceneObject* hand2 = nullptr;
    SceneObject* scarf = nullptr;
    SceneObject* key = nullptr;
    SnowLevel027* snow = nullptr;

    void showRound1();
    void showRound2();
    void showRound3();
    void showCarrot();
    void showHat();
    void showHand1();
    void showHand2();
    void showStoun();
    void showScarf();
    void openDoor();

private:
    void showPart(SceneObject* part);
};

// The key in the snowman's hand: once it is taken the snowman walks off and the door's lock
// can be reached.
class KeyLevel027 : public Component {
public:
    SceneObject* snowMan = nullptr;
    SceneObject* items = nullptr;

    void start() override;
    void OnTouchDown();
};

namespace {

// An object without a sprite counts as not drawn, which would hold up the next ball for good.
bool isDrawn(SceneObject* o) {
    auto* s = o->get<Sprite>();
    return s && s->drawn();
}

void draw(SceneObject* o) {
    if (auto* s = o->get<Sprite>()) s->setEnabled(true);
}

void enableCollider(SceneObject* o) {
    if (auto* c = o->get<Collider2D>()) c->setEnabled(true);
}

}  // namespace

// --- SnowLevel027 ---

void SnowLevel027::OnTouchDrag() {
    switch (currentState) {
        case 0: roll(round1, r1, 1.0f); break;
        case 1: roll(round2, r2, 0.8f); break;
        case 2: roll(round3, r3, 0.6f); break;
        default: break;
    }
}

// Tests the size before growing, so a ball may pass its limit by less than one step, and it takes
// one more drag to finish it. With limit 0.6 and speed 0.03, a ball at 0.5 goes to 0.53, 0.56,
// 0.59 and 0.62; the fifth drag then enables the colliders of ball and place.
void SnowLevel027::roll(SceneObject* ball, SceneObject* place, float limit) {
    if (!ball->activeSelf()) ball->setActive(true);
    const float x = ball->localScale().x;
    if (x >= limit) {
        enableCollider(ball);
        enableCollider(place);
        currentState = -1;
        return;
    }
    ball->setLocalScale(Vec3(x + speed, x + speed, 1));
    // Started only when silent, so a long rub does not call play again at every step.
    if (auto* a = ball->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

void SnowLevel027::disableObj() { object()->setActive(false); }

// --- Level027Controller ---

void Level027Controller::showRound1() {
    draw(round1);
    level::play(round1);
    // Ends the -1 pause, so the next rub starts the second ball.
    snow->currentState = 1;
}

void Level027Controller::showRound2() {
    // Without the first ball in place nothing changes, and the snow field stays at its current
    // state.
    if (!isDrawn(round1)) return;
    draw(round2);
    level::play(round2);
    snow->currentState = 2;
}

void Level027Controller::showRound3() {
    if (!isDrawn(round2)) return;
    draw(round3);
    level::play(round3);
    snow->currentState = 3;
    snow->disableObj();
    stounEnt->setActive(true);
    // The parts are held back by their colliders alone: showPart does not check that the balls are
    // stacked.
    for (SceneObject* o : {stounEnt, hatEnt, carrotEnt, hand1Ent, hand2Ent, scarfEnt}) enableCollider(o);
}

// The parts' own active flags are the only record of progress, so the order is free and whichever
// part comes sixth brings out the key. All six have to start inactive in the scene; one left
// active would count as already put on.
void Level027Controller::showPart(SceneObject* part) {
    part->setActive(true);
    for (SceneObject* o : {carrot, hat, hand1, hand2, stoun, scarf})
        if (!o->activeSelf()) return;
    key->setActive(true);
    level::play(key);
}

void Level027Controller::showCarrot() { showPart(carrot); }
void Level027Controller::showHat() { showPart(hat); }
void Level027Controller::showHand1() { showPart(hand1); }
void Level027Controller::showHand2() { showPart(hand2); }
void Level027Controller::showStoun() { showPart(stoun); }
void Level027Controller::showScarf() { showPart(scarf); }

void Level027Controller::openDoor() {
    level::openExit();
    // Takes the collider away after opening the exit, so this object stops responding through it.
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
}

// --- KeyLevel027 ---

void KeyLevel027::start() { items = engine().find("Items"); }

// Walk and shrink both last 2 s and so end together. The collider on "Items" is enabled at once,
// without waiting for them; if start found no such object, the snowman still moves but nothing is
// enabled.
void KeyLevel027::OnTouchDown() {
    const Vec3 p = snowMan->localPosition();
    Tween::moveLocal(snowMan, Vec3(-4.5f, p.y, p.z), 2.0f);
    Tween::scaleLocal(snowMan, Vec3(0.9f, 0.9f, 1), 2.0f);
    if (items) enableCollider(items);
}

}  // namespace lk

using lk::KeyLevel027;
using lk::Level027Controller;
using lk::SnowLevel027;
LK_CLASS(SnowLevel027, lk::Component);
LK_FIELDS(SnowLevel027, round1, round2, round3, r1, r2, r3, currentState, speed);
LK_REQUIRED(SnowLevel027, round1, round2, round3, r1, r2, r3);
LK_OPS(SnowLevel027, OnTouchDrag, disableObj);
LK_CLASS(Level027Controller, lk::Component);
LK_FIELDS(Level027Controller, round1, round2, round3, stounEnt, hand1Ent, hand2Ent, hatEnt, carrotEnt, scarfEnt,
          stoun, hat, carrot, hand1, hand2, scarf, key, snow);
LK_REQUIRED(Level027Controller, round1, round2, round3, stounEnt, hand1Ent, hand2Ent, hatEnt, carrotEnt, scarfEnt,
            stoun, hat, carrot, hand1, hand2, scarf, key, snow);
LK_OPS(Level027Controller, showRound1, showRound2, showRound3, showCarrot, showHat, showHand1, showHand2, showStoun,
       showScarf, openDoor);
LK_CLASS(KeyLevel027, lk::Component);
LK_FIELDS(KeyLevel027, snowMan);
LK_REQUIRED(KeyLevel027, snowMan);
LK_OPS(KeyLevel027, OnTouchDown);
