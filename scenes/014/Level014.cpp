/*
 * Runs a clearing puzzle in which touch strokes fade out the grass and objects are then put in
 * place one by one. GrassLevel014 holds the shared state: alfaCanal gates showTree2, showStoun2
 * and showPan2, while the active flags of objects already placed gate later steps. The fire and
 * the ears each check for the other, and the pair starts the cooking. Placing tree2 turns on the
 * shake listener of panEnt, whose PanLevel014 records when the pan has come down. showPan3 is the
 * last step and opens the exit.
 */
#include <cmath>
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/ShakeListener.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// The overgrown clearing: two strokes wipe the grass away, then the camp is built on it item by
// item until the porridge is cooked.
class GrassLevel014 : public Component {
public:
    // Doubles as the opacity of the grass and the progress of the wiping: each stroke takes off
    // 0.5, so it runs 1, 0.5, 0.
    float alfaCanal = 1;
    SceneObject* sand = nullptr;
    SceneObject* tree2 = nullptr;
    SceneObject* stoun2 = nullptr;
    SceneObject* pan2 = nullptr;
    SceneObject* fire = nullptr;
    SceneObject* par = nullptr;
    SceneObject* ears = nullptr;
    SceneObject* pan3 = nullptr;
    SceneObject* man = nullptr;
    SceneObject* phone = nullptr;
    SceneObject* panEnt = nullptr;
    Vec2 oldPos{0, 0};
    bool isActive = false;

    void OnTouchDown(Vec2 point);
    void OnTouchDrag(Vec2 point);
    void OnTouchUp();

    void showTree2();
    void showStoun2();
    void showPan2();
    void showFire();
    void showEars();
    void showPan3();

private:
    // One stroke leaves 0.5, which is still too much; the second leaves 0 and passes. The value
    // drops at once, while the fade on screen takes another second.
    bool grassGone() const { return alfaCanal < 0.2f; }
    void useUpItem();
    void startCooking(bool playSteam);
};

// A hare that hops about until it is touched.
class hare_level014 : public Component {
public:
    void OnTouchDown();
};

// The pan up in the tree; shaking brings it down.
class PanLevel014 : public Component {
public:
    bool panInScene = false;
    void showPan();
    void PlayMusic();
};

namespace {
bool active(SceneObject* o) { return o && o->activeSelf(); }
void activate(SceneObject* o) {
    if (o) o->setActive(true);
}
}  // namespace

void GrassLevel014::OnTouchDown(Vec2 point) {
    if (alfaCanal <= 0) return;
    if (sand) {
        sand->setActive(true);
        sand->setPosition(Vec3(0, 0, sand->position().z));
    }
    oldPos = point;
    isActive = true;
}

void GrassLevel014::OnTouchDrag(Vec2 point) {
    if (active(sand)) {
        float dx = point.x - oldPos.x;
        Vec3 p = sand->position();
        // Movement to either side lifts the sand: a dx of -30 shifts it 3 to the left and 3 up.
        // The finger's vertical movement is ignored.
        sand->setPosition(Vec3(p.x + dx / 10, p.y + std::fabs(dx) / 10, p.z));
    }
    oldPos = point;
    // The exact comparison with 0 holds because steps of 0.5 are exact in a float and the clamp
    // below stops at 0.
    if (alfaCanal != 0 && isActive) {
        // One stroke counts once, however long it is.
        isActive = false;
        alfaCanal -= 0.5f;
        if (alfaCanal < 0) alfaCanal = 0;
        level::play(object());
        TweenColor::begin(object(), 1.0f, Color{1, 1, 1, alfaCanal});
    }
}

void GrassLevel014::OnTouchUp() {
    if (sand) sand->setActive(false);
}

void GrassLevel014::useUpItem() {
    level::useUpItem();
}

void GrassLevel014::showTree2() {
    // Returning before useUpItem means that an attempt made too early does not spend the item.
    if (!grassGone()) return;
    useUpItem();
    activate(tree2);
    PanLevel014* pan = panEnt ? panEnt->get<PanLevel014>() : nullptr;
    // Once showPan has set panInScene there is nothing left to shake down, so neither the phone
    // nor the listener is switched on.
    if (pan && !pan->panInScene) {
        activate(phone);
        if (auto* shake = panEnt->get<ShakeListener>()) shake->setEnabled(true);
    }
}

void GrassLevel014::showStoun2() {
    if (!grassGone()) return;
    useUpItem();
    activate(stoun2);
}

void GrassLevel014::showPan2() {
    if (!grassGone() || !active(tree2)) return;
    useUpItem();
    activate(pan2);
}

// Fire under the pan and the ears in it: the porridge steams, the pan can be taken and the man
// is ready to eat.
void GrassLevel014::startCooking(bool playSteam) {
    activate(par);
    if (playSteam) level::play(par);
    if (par)
        if (auto* t = par->get<TweenColor>()) t->setEnabled(true);
    if (pan2)
        if (auto* e = pan2->get<Entity>()) e->clickToPickUp = true;
    if (man)
        if (auto* c = man->get<Collider2D>()) c->setEnabled(true);
}

void GrassLevel014::showFire() {
    if (!active(stoun2)) return;
    activate(fire);
    level::play(fire);
    useUpItem();
    // Each of showFire and showEars activates its own object before looking at the other's, so the
    // first call only places its object and the second one starts the cooking.
    if (active(ears)) startCooking(true);
}

void GrassLevel014::showEars() {
    activate(ears);
    useUpItem();
    if (active(fire)) startCooking(true);
}

void GrassLevel014::showPan3() {
    activate(pan3);
    useUpItem();
    level::openExit(0.5f);
    if (man)
        if (auto* a = man->get<Animator>()) a->setTrigger("man_go");
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    if (tree2) {
        // The target is 1 unit below this object and takes over its z: from (0, 0, 2) tree2 slides
        // to (0, -1, 2).
        Vec3 g = object()->position();
        TweenPosition::begin(tree2, 0.5f, Vec3(g.x, g.y - 1, g.z));
    }
}

void hare_level014::OnTouchDown() {
    if (auto* a = object()->get<Animator>()) a->setEnabled(false);
}

// panInScene is set as soon as the move begins, so a showTree2 call during the fall already counts
// the pan as down.
void PanLevel014::showPan() {
    TweenPosition::begin(object(), 0.5f, Vec3(2.2f, -0.45f, -1.0f));
    // The sound comes 0.05 s before the move ends. The method is named by a string, so a rename
    // has to be made here too.
    invokeLater("PlayMusic", 0.45f);
    panInScene = true;
}

void PanLevel014::PlayMusic() { level::play(object()); }

}  // namespace lk

using lk::GrassLevel014;
using lk::hare_level014;
using lk::PanLevel014;
LK_CLASS(GrassLevel014, lk::Component);
LK_FIELDS(GrassLevel014, alfaCanal, sand, tree2, stoun2, pan2, fire, par, ears, pan3, man, phone, panEnt, oldPos, isActive);
LK_OPS(GrassLevel014, OnTouchDown, OnTouchDrag, OnTouchUp, showTree2, showStoun2, showPan2, showFire, showEars, showPan3);
LK_CLASS(hare_level014, lk::Component);
LK_OPS(hare_level014, OnTouchDown);
LK_CLASS(PanLevel014, lk::Component);
LK_FIELDS(PanLevel014, panInScene);
LK_OPS(PanLevel014, showPan, PlayMusic);
