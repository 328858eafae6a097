#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/ShakeListener.h"

namespace lk {

class AudioSource;

// The barrel: broken open with an item, it leaves two more items behind.
class BarrelListener007 : public Component {
public:
    SceneObject* barrel2 = nullptr;  // the broken barrel
    SceneObject* inventory1 = nullptr;
    SceneObject* inventory2 = nullptr;
    AudioSource* audioSource = nullptr;
    int tapCount = 0;

    void showBarrel2();
    void resetRotation();
};

// The box: opening it shows the eye and wakes the shovel up for a shake.
class boxListener007 : public Component {
public:
    SceneObject* cap1 = nullptr;  // closed lid
    SceneObject* cap2 = nullptr;  // open lid
    SceneObject* eye = nullptr;
    SceneObject* shovel = nullptr;

    void openCap();
};

// One of the three places in the door panel; the door opens once all three are filled.
class checkFinish007 : public Component {
public:
    SceneObject* eye = nullptr;
    SceneObject* scorobey = nullptr;
    SceneObject* man = nullptr;

    void checkFinish();
};

// The spot the shovel dug: tapped, the hole opens and shows the scarab.
class hole007 : public Component {
public:
    int tapCount = 0;
    SceneObject* scorobey = nullptr;

    void showHole();
};

// "Shake the phone" hint.
class PhoneTilt007 : public Component {
public:
    void start() override;
    void show();
    void hide();
};

// The shovel: a shake drives it into the ground.
class shovel007 : public Component {
public:
    SceneObject* hole = nullptr;

    void showLever();
    void soundPlay();
};

namespace {
void setActive(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
bool spriteShown(SceneObject* o) {
    if (!o) return false;
    auto* s = o->get<Sprite>();
    return s && s->drawn();
}
void ownBox(Component* c, bool on) {
    if (auto* b = c->object()->get<BoxCollider2D>()) b->setEnabled(on);
}
}  // namespace

// --- BarrelListener007 ---

void BarrelListener007::showBarrel2() {
    tapCount += 1;
    if (audioSource) audioSource->play();
    Tween::rotateLocal(object(), Vec3(0, 0, 10), 0.05f);
    invokeLater("resetRotation", 0.05f);
    level::useUpItem();
    setActive(barrel2, true);
    setActive(inventory1, true);
    setActive(inventory2, true);
    object()->setActive(false);
}

void BarrelListener007::resetRotation() { Tween::rotateLocal(object(), Vec3(0, 0, 0), 0.05f); }

// --- boxListener007 ---

void boxListener007::openCap() {
    setActive(cap1, false);
    setActive(cap2, true);
    setActive(eye, true);
    ownBox(this, false);
    if (shovel)
        if (auto* shake = shovel->get<ShakeListener>()) shake->setEnabled(true);
}

// --- checkFinish007 ---

void checkFinish007::checkFinish() {
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
    if (spriteShown(man) && spriteShown(eye) && spriteShown(scorobey))
        level::openExit(0.5f);
}

// --- hole007 ---

void hole007::showHole() {
    if (tapCount >= 3) return;
    tapCount += 1;
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
    Vec3 sc = object()->localScale();
    Tween::scaleLocal(object(), Vec3(sc.x + 0.4f, sc.y, sc.z), 0.2f);
    setActive(scorobey, true);
    ownBox(this, false);
}

// --- PhoneTilt007 ---

void PhoneTilt007::start() { object()->setActive(false); }
void PhoneTilt007::show() { object()->setActive(true); }
void PhoneTilt007::hide() { object()->setActive(false); }

// --- shovel007 ---

void shovel007::showLever() {
    Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, 0.3f, p.z), 0.4f);
    invokeLater("soundPlay", 0.4f);
    setActive(hole, true);
    if (auto* shake = object()->get<ShakeListener>()) shake->setEnabled(false);
}

void shovel007::soundPlay() {
    level::play(object());
}

}  // namespace lk

using lk::BarrelListener007;
using lk::boxListener007;
using lk::checkFinish007;
using lk::hole007;
using lk::PhoneTilt007;
using lk::shovel007;
LK_CLASS(BarrelListener007, lk::Component);
LK_FIELDS(BarrelListener007, barrel2, inventory1, inventory2, audioSource, tapCount);
LK_OPS(BarrelListener007, showBarrel2, resetRotation);
LK_CLASS(boxListener007, lk::Component);
LK_FIELDS(boxListener007, cap1, cap2, eye, shovel);
LK_OPS(boxListener007, openCap);
LK_CLASS(checkFinish007, lk::Component);
LK_FIELDS(checkFinish007, eye, scorobey, man);
LK_OPS(checkFinish007, checkFinish);
LK_CLASS(hole007, lk::Component);
LK_FIELDS(hole007, tapCount, scorobey);
LK_OPS(hole007, showHole);
LK_CLASS(PhoneTilt007, lk::Component);
LK_OPS(PhoneTilt007, show, hide);
LK_CLASS(shovel007, lk::Component);
LK_FIELDS(shovel007, hole);
LK_OPS(shovel007, showLever, soundPlay);
