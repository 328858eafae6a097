/*
 * Runs an egg-catching game that is won at 30 eggs. EggLevel016 drops a single egg object over and
 * over: update lowers it each frame, tests it against the pail, reports a catch or a miss to
 * PailLevel016 and calls StartEgg to send it back to the top. PailLevel016 moves by tilt in
 * fixedUpdate and keeps the score, and at 30 it opens the exit and hides the egg.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The egg: laid by one of three chickens at random, falls faster after every catch.
class EggLevel016 : public Component {
public:
    SceneObject* pail = nullptr;
    SceneObject* chicken_L = nullptr;
    SceneObject* chicken_R = nullptr;
    SceneObject* chicken_C = nullptr;
    // Half the width of the catching zone: the egg may be up to 0.5 to either side of the pail's
    // centre.
    float pailWith = 0.5f;
    // Units per second, unlike the pail's speed, which is a distance per fixed step.
    float speed = 2.0f;

    void start() override;
    void update() override;
    void StartEgg();
    void ChickenScale();
};

// The pail: tilting the device rolls it along the floor; it counts the eggs it catches.
class PailLevel016 : public Component {
public:
    float speed = 0.05f;
    SceneObject* label = nullptr;
    int eggCount = 0;
    bool isTouch = false;

    void OnTouchDown();
    void OnTouchUp();
    void fixedUpdate() override;
    void eggAdd();
    void eggRemove();

private:
    void showCount();
};

// --- EggLevel016 ---

void EggLevel016::start() {
    Engine& e = engine();
    pail = e.find("pail");
    chicken_L = e.find("chicken_L");
    chicken_R = e.find("chicken_R");
    chicken_C = e.find("chicken_C");
    // the egg falls towards the pail every frame: without one there is no game to play
    if (!pail) {
        log::error("EggLevel016 on '" + object()->path() + "': the scene has no object 'pail'");
        // update uses pail without a null check, so it must not run when the lookup fails.
        setEnabled(false);
        return;
    }
    StartEgg();
}

void EggLevel016::StartEgg() {
    const int r = engine().random().range(1, 4);
    float x = 0;
    if (r == 3) {
        Tween::scaleLocal(chicken_R, Vec3(1.1f, 1.1f, 1), 0.1f);
        x = 1.9f;
    } else if (r == 2) {
        Tween::scaleLocal(chicken_C, Vec3(1.1f, 1.1f, 1), 0.1f);
        x = 0;
    } else {
        // The left chicken is mirrored by a negative x scale. The sign has to be kept here and in
        // ChickenScale, or the chicken would turn round.
        Tween::scaleLocal(chicken_L, Vec3(-1.1f, 1.1f, 1), 0.1f);
        x = -1.9f;
    }
    level::play(chicken_L);
    invokeLater("ChickenScale", 0.1f);
    object()->setPosition(Vec3(x, 3.3f, object()->position().z));
}

void EggLevel016::ChickenScale() {
    Tween::scaleLocal(chicken_L, Vec3(-1, 1, 1), 0.1f);
    Tween::scaleLocal(chicken_R, Vec3(1, 1, 1), 0.1f);
    Tween::scaleLocal(chicken_C, Vec3(1, 1, 1), 0.1f);
}

void EggLevel016::update() {
    Vec3 p = object()->position();
    p.y -= engine().deltaTime() * speed;
    object()->setPosition(p);
    const float px = pail->position().x;
    // The catching zone is 0.25 high, which the egg crosses in 0.0625 s at speed 4. A higher top
    // speed leaves fewer frames in which a catch can register.
    if (p.x > px - pailWith && p.x < px + pailWith && p.y > -1 && p.y < -0.75f) {
        StartEgg();
        level::play(pail);
        if (auto* an = pail->get<Animator>()) an->setTrigger("anim1");
        if (auto* pl = pail->get<PailLevel016>()) pl->eggAdd();
        // Four catches take the speed from 2 to its limit of 4; a miss does not lower it.
        if (speed < 4) speed += 0.5f;
    } else if (p.y < -2.2f) {
        if (auto* pl = pail->get<PailLevel016>()) pl->eggRemove();
        StartEgg();
        level::play(object());
    }
}

// --- PailLevel016 ---

void PailLevel016::OnTouchDown() { isTouch = true; }
void PailLevel016::OnTouchUp() { isTouch = false; }

void PailLevel016::fixedUpdate() {
    if (isTouch) return;
    const float ax = level::tilt().x;
    Vec3 p = object()->localPosition();
    // Tilts within 0.2 of level are ignored. The limit is tested before the step, so the pail can
    // end slightly beyond 2, by less than one step.
    if (ax > 0.2f && p.x < 2) {
        p.x += speed;
        object()->setLocalPosition(p);
    } else if (ax < -0.2f && p.x > -2) {
        p.x -= speed;
        object()->setLocalPosition(p);
    }
}

void PailLevel016::showCount() {
    if (!label) return;
    auto* t = label->get<Text>();
    if (!t) return;
    // Pads the count to two digits: 9 gives "30/09" and 10 gives "30/10".
    t->setText((eggCount >= 10 ? "30/" : "30/0") + std::to_string(eggCount));
}

void PailLevel016::eggAdd() {
    if (eggCount < 30) ++eggCount;
    showCount();
    if (eggCount == 30) {
        level::openExit(0.5f);
        // Hiding the egg ends the round, so no later miss takes the count below 30 again.
        if (SceneObject* egg = engine().find("egg")) egg->setActive(false);
    }
}

void PailLevel016::eggRemove() {
    // The count stops at 0, so misses at the start leave no debt to work off.
    if (eggCount > 0) --eggCount;
    showCount();
}

}  // namespace lk

using lk::EggLevel016;
using lk::PailLevel016;
LK_CLASS(EggLevel016, lk::Component);
LK_FIELDS(EggLevel016, pailWith, speed);
LK_OPS(EggLevel016, StartEgg, ChickenScale);
LK_CLASS(PailLevel016, lk::Component);
LK_FIELDS(PailLevel016, speed, label, eggCount);
LK_OPS(PailLevel016, OnTouchDown, OnTouchUp, eggAdd, eggRemove);
