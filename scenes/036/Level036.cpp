/*
 * Runs a shell game as a chain of timed calls: the controller gives the key to a random crow,
 * sends all three flying, shuffles their landing places and then makes the key tappable. Counted
 * from the controller's start, the key is taken at 2 s, the flight begins at 3 s, the return at
 * 9.2 s and play at 10.2 s. Tapping the hidden key runs the controller's finish, while tapping a
 * crow reloads the scene. The key finds the controller on the "Items" object.
 */
#include <string>
#include <utility>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

class KeyLevel036;

// One of the three crows: sits still, holds the key in its beak, or flies.
class Crow036 : public Component {
public:
    SceneObject* state1 = nullptr;  // sitting
    SceneObject* state2 = nullptr;  // sitting with the key in its beak
    SceneObject* state3 = nullptr;  // flying
    KeyLevel036* key = nullptr;

    void start() override;
    void OnTouchDown();
    void audioPlay();
    void setKey();
    void setStill();
    void setFly();
    void CrowSetKey();
};

// The key: a crow takes it, and a tap on that crow gives it back.
class KeyLevel036 : public Component {
public:
    Vec3 startPos{0, 0, 0};
    SceneObject* items = nullptr;

    void start() override;
    void OnTouchDown();
    void goStartPosition();
};

// The shell game: one crow takes the key, the three fly, and come back in shuffled places.
class Level036Controller : public Component {
public:
    std::vector<Crow036*> arrCrow;  // exactly three
    SceneObject* key = nullptr;
    // Entry i is where arrCrow[i] will land. Only this list is shuffled, not arrCrow, so
    // currentKeyCrow keeps naming the crow with the key.
    std::vector<Vec3> arrPos;       // the crows' home positions, shuffled before they land
    int currentKeyCrow = 0;

    void start() override;
    void crowSetKey();
    // The delayed call is made by method name with no argument, so each crow index has its own
    // method.
    void setKeyToCrow1() { setKeyToCrow(0); }
    void setKeyToCrow2() { setKeyToCrow(1); }
    void setKeyToCrow3() { setKeyToCrow(2); }
    void flyCrows();
    void goTooStartPosition();
    void mixArrPos();
    void keyEnable();
    void finishAnim();
    void openDoor();

private:
    void setKeyToCrow(int i);
};

namespace {

void enableCollider(SceneObject* o, bool on) {
    if (auto* c = o->get<Collider2D>()) c->setEnabled(on);
}

void enableAnimator(SceneObject* o, bool on) {
    if (auto* a = o->get<Animator>()) a->setEnabled(on);
}

void trigger(SceneObject* o, const char* name) {
    if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

}  // namespace

// --- Crow036 ---

void Crow036::start() {
    if (SceneObject* k = engine().find("key")) key = k->get<KeyLevel036>();
    audioPlay();
}

// Books its own next call 1 to 4 s ahead, so the single call in start() is enough; a further call
// would add a second chain beside it.
void Crow036::audioPlay() {
    level::play(object());
    invokeLater("audioPlay", engine().random().range(1.0f, 4.0f));
}

void Crow036::OnTouchDown() {
    level::play(object());
    if (key) key->goStartPosition();
    // The 0.5 s matches the glide in goStartPosition(), so the key gets home before the reload.
    invokeLater("CrowSetKey", 0.5f);
}

// A wrong crow: the round starts over.
void Crow036::CrowSetKey() { ScenesManager::Instance()->reloadScene(); }

void Crow036::setKey() {
    state1->setActive(false);
    state3->setActive(false);
    state2->setActive(true);
}

void Crow036::setStill() {
    state1->setActive(true);
    state2->setActive(false);
    state3->setActive(false);
}

void Crow036::setFly() {
    state2->setActive(false);
    state1->setActive(false);
    state3->setActive(true);
    // The animator goes on before the trigger, because goTooStartPosition(), keyEnable() and
    // finishAnim() switch it off.
    enableAnimator(object(), true);
    trigger(object(), "fly");
}

// --- KeyLevel036 ---

void KeyLevel036::start() {
    startPos = object()->position();
    items = engine().find("Items");
}

void KeyLevel036::OnTouchDown() {
    auto* entity = object()->get<Entity>();
    if (!entity || !entity->IsInInventory()) level::play(object());
    // The key leaves the crow first: finishAnim() sends the crows flying, and a key still parented
    // to one would go with it.
    if (items) object()->setParent(items);
    Tween::color(object(), Color{1, 1, 1, 1}, 0.1f);
    if (items)
        if (auto* c = items->get<Level036Controller>()) c->finishAnim();
}

void KeyLevel036::goStartPosition() {
    if (items) object()->setParent(items);
    Tween::color(object(), Color{1, 1, 1, 1}, 0.1f);
    Tween::moveLocal(object(), startPos, 0.5f);
}

// --- Level036Controller ---

void Level036Controller::start() {
    arrPos.clear();
    for (Crow036* c : arrCrow) arrPos.push_back(c->object()->position());
    invokeLater("crowSetKey", 2.0f);
    enableCollider(key, false);
}

void Level036Controller::crowSetKey() {
    currentKeyCrow = engine().random().range(0, 3);
    Crow036* crow = arrCrow[currentKeyCrow];
    crow->setKey();
    Tween::moveLocal(key, crow->object()->position(), 0.5f);
    // Alpha 0 hides the key but leaves its object active, so its collider can take the tap later.
    Tween::color(key, Color{1, 1, 1, 0}, 0.5f);
    static const char* const kSetKey[3] = {"setKeyToCrow1", "setKeyToCrow2", "setKeyToCrow3"};
    // The glide to the crow takes 0.5 s, and parenting at 0.6 s lets it end first, since a new
    // parent changes what local coordinates mean. The names in kSetKey must stay in the order of
    // arrCrow.
    invokeLater(kSetKey[currentKeyCrow], 0.6f);
    invokeLater("flyCrows", 1.0f);
}

void Level036Controller::setKeyToCrow(int i) {
    SceneObject* crow = arrCrow[i]->object();
    key->setParent(crow);
    key->setPosition(crow->position());
    for (Crow036* c : arrCrow) enableCollider(c->object(), false);
}

void Level036Controller::flyCrows() {
    for (Crow036* c : arrCrow) c->setFly();
    invokeLater("goTooStartPosition", 6.2f);
}

void Level036Controller::goTooStartPosition() {
    mixArrPos();
    mixArrPos();
    for (size_t i = 0; i < arrCrow.size(); ++i) {
        SceneObject* o = arrCrow[i]->object();
        trigger(o, "still");
        enableAnimator(o, false);
        Tween::moveLocal(o, arrPos[i], 1.0f);
    }
    invokeLater("keyEnable", 1.0f);
}

// One swap of neighbours, or none: after two of these a crow may be back where it started.
void Level036Controller::mixArrPos() {
    // A k of 0 swaps the first two places, 1 the last two, and 2 nothing. Draws of 0 and then 1
    // turn homes A B C into B A C and then B C A, so crow 0 lands on B, crow 1 on C and crow 2 on
    // A.
    const int k = engine().random().range(0, 3);
    if (k < 2) std::swap(arrPos[k], arrPos[k + 1]);
}

void Level036Controller::keyEnable() {
    enableCollider(key, true);
    for (size_t i = 0; i < arrCrow.size(); ++i) {
        SceneObject* o = arrCrow[i]->object();
        // the carrying crow stays untouchable, so a tap there reaches the key it hides
        if ((int)i != currentKeyCrow) enableCollider(o, true);
        enableAnimator(o, false);
        // The carrier gets the plain sitting picture too, so its looks do not give the key away.
        arrCrow[i]->setStill();
    }
}

void Level036Controller::finishAnim() {
    for (Crow036* c : arrCrow) {
        enableCollider(c->object(), false);
        enableAnimator(c->object(), false);
        c->setFly();
    }
    enableAnimator(object(), true);
    trigger(object(), "finish");
}

void Level036Controller::openDoor() {
    enableCollider(object(), false);
    if (Exit* e = level::exit()) e->open();
}

}  // namespace lk

using lk::Crow036;
using lk::KeyLevel036;
using lk::Level036Controller;
LK_CLASS(Crow036, lk::Component);
LK_FIELDS(Crow036, state1, state2, state3);
LK_REQUIRED(Crow036, state1, state2, state3);
LK_OPS(Crow036, OnTouchDown, audioPlay, setKey, setStill, setFly, CrowSetKey);
LK_CLASS(KeyLevel036, lk::Component);
LK_OPS(KeyLevel036, OnTouchDown, goStartPosition);
LK_CLASS(Level036Controller, lk::Component);
LK_FIELDS(Level036Controller, arrCrow, key);
LK_REQUIRED(Level036Controller, key);
// The code depends on three: crowSetKey() picks an index from 0 to 2, and mixArrPos() swaps as far
// as arrPos[2].
LK_REQUIRED_COUNT(Level036Controller, arrCrow, 3);
LK_OPS(Level036Controller, crowSetKey, setKeyToCrow1, setKeyToCrow2, setKeyToCrow3, flyCrows,
       goTooStartPosition, mixArrPos, keyEnable, finishAnim, openDoor);
