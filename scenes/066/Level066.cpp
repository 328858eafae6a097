// Tin cans on the shelves of a garden fence, two vases on the table. Break the vases with the
// hammer, take the pistol out of the second and shoot cans until each shelf holds as many as
// the dusty slate on the wall shows. A can that is down stays down: a shelf shot below its
// number can no longer be put right, and the scene says so until the level is restarted.
#include <algorithm>
#include <array>
#include <vector>
#include "engine/Game.h"
#include "scenes/AimLevel056.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level066Controller;

// The fire button: a bang, and the can under the sight goes down.
class FireLevel066 : public Component {
public:
    SceneObject* pistol = nullptr;
    AimLevel056* aim = nullptr;
    AudioSource* audioCoin = nullptr;
    Level066Controller* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
    void goToStartPosition();
    void checkFinish();
};

// The pistol lying among the shards: a tap takes it up.
class GunLevel066 : public Component {
public:
    SceneObject* gun = nullptr;
    AudioSource* aud = nullptr;

    void OnTouchDown();
};

// The chalk drawing under the dust of the slate: rubbing it brings it out.
class HelpLevel066 : public Component {
public:
    Sprite* spr = nullptr;

    void start() override;
    void OnTouchDrag();
};

// The vases, the pistol and the six shelves of cans.
class Level066Controller : public Component {
public:
    SceneObject* vase1 = nullptr;
    SceneObject* vase2 = nullptr;
    SceneObject* pistol = nullptr;
    int step = 0;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0;
    std::vector<SceneObject*> arr1, arr2, arr3, arr4, arr5, arr6;
    // Shown once a shelf holds fewer cans than it must: no shot can bring one back.
    SceneObject* lost = nullptr;
    bool isFinish = false;
    bool isLost = false;

    // Cans each shelf must keep, shelf by shelf as on the slate.
    static constexpr std::array<int, 6> need{0, 2, 1, 2, 1, 3};

    void checkFinish();
    void breakVase1() { breakVase(vase1); }
    void breakVase2();

private:
    void breakVase(SceneObject* vase);
};

// A can on a shelf: hit, it jumps and drops out of sight.
class PointLevel066 : public Component {
public:
    void removePoint();
    void goTooPos();
    void disablePoint();
};

// --- FireLevel066 ---

void FireLevel066::start() {
    SceneObject* items = engine().find("Items");
    controller = items ? items->get<Level066Controller>() : nullptr;
}

void FireLevel066::OnTouchDown() {
    Tween::scaleLocal(object(), Vec3(0.8f, 0.8f, 0.8f), 0.2f);
    level::play(pistol);
    Tween::rotateLocal(pistol, Vec3(0, 0, 5), 0.05f);
    invokeLater("goToStartPosition", 0.05f);
    if (SceneObject* target = aim->getCollidePoint()) {
        if (auto* p = target->get<PointLevel066>()) p->removePoint();
        audioCoin->play();
    }
    invokeLater("checkFinish", 1.0f);
}

void FireLevel066::OnTouchUp() { Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.2f); }

void FireLevel066::goToStartPosition() { Tween::rotateLocal(pistol, Vec3(0, 0, 0), 0.1f); }

void FireLevel066::checkFinish() {
    if (controller) controller->checkFinish();
}

// --- GunLevel066 ---

void GunLevel066::OnTouchDown() {
    aud->play();
    gun->setActive(true);
    object()->setActive(false);
}

// --- HelpLevel066 ---

void HelpLevel066::start() { spr = object()->get<Sprite>(); }

void HelpLevel066::OnTouchDrag() {
    if (spr) spr->color = Color{1, 1, 1, std::min(1.0f, spr->color.a + 0.01f)};
    if (auto* a = object()->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

// --- Level066Controller ---

void Level066Controller::checkFinish() {
    if (isFinish) return;
    const std::array<const std::vector<SceneObject*>*, 6> groups{&arr1, &arr2, &arr3, &arr4, &arr5, &arr6};
    const std::array<int*, 6> counts{&i1, &i2, &i3, &i4, &i5, &i6};
    bool solved = true, below = false;
    for (size_t g = 0; g < groups.size(); ++g) {
        int n = 0;
        for (SceneObject* o : *groups[g]) n += o->activeSelf() ? 1 : 0;
        *counts[g] = n;
        solved = solved && n == need[g];
        below = below || n < need[g];
    }
    if (solved) {
        isFinish = true;
        level::openExit();
    } else if (below && !isLost) {
        isLost = true;
        lost->setActive(true);
        level::play(lost);
    }
}

void Level066Controller::breakVase(SceneObject* vase) {
    if (auto* anim = vase->get<Animator>()) anim->setTrigger("anim1");
    level::play(vase);
    if (auto* box = vase->get<BoxCollider2D>()) box->setEnabled(false);
    // the hammer is spent on the second vase, whichever that is
    if (step++ == 1) level::useUpItem();
}

void Level066Controller::breakVase2() {
    breakVase(vase2);
    pistol->setActive(true);
}

// --- PointLevel066 ---

void PointLevel066::removePoint() {
    // Out of the sight's reach at once: a second shot at a falling can hits nothing, and the
    // can does not blind the sight to the cans it falls past.
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    const Vec3 p = object()->localPosition();
    Tween::rotateLocal(object(), Vec3(0, 0, -15), 0.2f);
    Tween::moveLocal(object(), Vec3(p.x + 0.1f, p.y + 0.3f, p.z), 0.2f);
    invokeLater("goTooPos", 0.2f);
}

void PointLevel066::goTooPos() {
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, p.y - 6, p.z), 0.2f);
    invokeLater("disablePoint", 0.3f);
}

void PointLevel066::disablePoint() { object()->setActive(false); }

}  // namespace lk

using lk::FireLevel066;
using lk::GunLevel066;
using lk::HelpLevel066;
using lk::Level066Controller;
using lk::PointLevel066;
LK_CLASS(FireLevel066, lk::Component);
LK_FIELDS(FireLevel066, pistol, aim, audioCoin);
LK_OPS(FireLevel066, OnTouchDown, OnTouchUp, goToStartPosition, checkFinish);
LK_REQUIRED(FireLevel066, pistol, aim, audioCoin);
LK_CLASS(GunLevel066, lk::Component);
LK_FIELDS(GunLevel066, gun, aud);
LK_OPS(GunLevel066, OnTouchDown);
LK_REQUIRED(GunLevel066, gun, aud);
LK_CLASS(HelpLevel066, lk::Component);
LK_OPS(HelpLevel066, OnTouchDrag);
LK_CLASS(Level066Controller, lk::Component);
LK_FIELDS(Level066Controller, vase1, vase2, pistol, arr1, arr2, arr3, arr4, arr5, arr6, lost);
LK_OPS(Level066Controller, checkFinish, breakVase1, breakVase2);
LK_REQUIRED(Level066Controller, vase1, vase2, pistol, lost);
LK_REQUIRED_COUNT(Level066Controller, arr1, 3);
LK_REQUIRED_COUNT(Level066Controller, arr2, 3);
LK_REQUIRED_COUNT(Level066Controller, arr3, 3);
LK_REQUIRED_COUNT(Level066Controller, arr4, 3);
LK_REQUIRED_COUNT(Level066Controller, arr5, 3);
LK_REQUIRED_COUNT(Level066Controller, arr6, 3);
LK_CLASS(PointLevel066, lk::Component);
LK_OPS(PointLevel066, removePoint, goTooPos, disablePoint);
