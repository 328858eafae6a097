/*
 * Drives a kitchen scene as a chain of steps gated by state, which haveMouse() raises from 0 to 1.
 * Until the mouse is in the inventory, update() keeps flipping it from side to side. BellLevel010
 * reads state from the listener to decide whether a ring scares the girl or sends her off and
 * enables the milk's collider. showMilk2() begins the timed ending: the second cat after 1 s, then
 * the plac trigger 1 s later, with the exit requested along with the cat.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

class Entity;

// The kitchen: the mouse darts from side to side until it is caught; the cat with the mouse,
// the bell, the milk and the second cat follow.
class Level010Listener : public Component {
public:
    SceneObject* mouse = nullptr;
    SceneObject* cat1 = nullptr;
    SceneObject* bell = nullptr;
    SceneObject* girl = nullptr;
    SceneObject* milk2 = nullptr;
    SceneObject* cat2 = nullptr;
    SceneObject* plac = nullptr;
    Entity* mouseEntity = nullptr;
    int timer = 0;     // frames
    int state = 0;
    int maxTime = 30;  // frames between two dashes of the mouse

    void start() override;
    void update() override;
    void haveMouse();
    void is_bell();
    void showMilk2();
    void showCat2();
    void removePlac();
};

// The bell: rung before the cat has the mouse it only scares the girl; afterwards it sends
// her off and frees the milk.
class BellLevel010 : public Component {
public:
    SceneObject* girl = nullptr;
    Level010Listener* levelListener = nullptr;

    void start() override;
    void OnTouchDown();
    void imScared();
    void colliderMilk2Enable();
};

namespace {
// Skips null objects and those without an Animator, so callers can pass their fields unchecked.
void fire(SceneObject* o, const char* trigger) {
    if (o)
        if (auto* a = o->get<Animator>()) a->setTrigger(trigger);
}
void sound(SceneObject* o) {
    if (o)
        level::play(o);
}
void showSprite(SceneObject* o) {
    if (o)
        if (auto* s = o->get<Sprite>()) s->setDrawn(true);
}
void boxEnabled(SceneObject* o, bool on) {
    if (o)
        if (auto* b = o->get<BoxCollider2D>()) b->setEnabled(on);
}
}  // namespace

// --- Level010Listener ---

void Level010Listener::start() {
    // Set only if mouse is, which is why update() tests mouseEntity alone before using mouse.
    mouseEntity = mouse ? mouse->get<Entity>() : nullptr;
    state = 0;
}

void Level010Listener::update() {
    if (!mouseEntity || mouseEntity->IsInInventory()) return;
    // With maxTime 30 the first dash comes on the 31st update, as timer counts up from 0. Later
    // ones come every 30 updates, because the reset is followed by the increment in the same call.
    if (timer >= maxTime) {
        sound(mouse);
        Vec3 p = mouse->localPosition();
        Vec3 s = mouse->localScale();
        // Mirrors about the parent's origin, so x = 3 becomes -3 and then 3 again; the flipped
        // scale turns the picture to match.
        mouse->setLocalPosition(Vec3(-p.x, p.y, p.z));
        mouse->setLocalScale(Vec3(-s.x, s.y, s.z));
        timer = 0;
    }
    timer += 1;
}

void Level010Listener::haveMouse() {
    fire(cat1, "have_mouse");
    sound(cat1);
    state = 1;
}

void Level010Listener::is_bell() {
    if (state != 1) return;
    fire(bell, "bell");
    sound(bell);
}

void Level010Listener::showMilk2() {
    showSprite(milk2);
    invokeLater("showCat2", 1.0f);
}

void Level010Listener::showCat2() {
    // Undoes what the bell enabled, so the milk takes no more touches through this box while the
    // ending runs.
    boxEnabled(milk2, false);
    showSprite(cat2);
    fire(cat2, "go_cat");
    sound(cat2);
    if (cat1) cat1->setActive(false);
    invokeLater("removePlac", 1.0f);
    level::openExit(2.0f);
}

void Level010Listener::removePlac() { fire(plac, "go_plac"); }

// --- BellLevel010 ---

void BellLevel010::start() {
    if (SceneObject* items = engine().find("Items")) levelListener = items->get<Level010Listener>();
}

void BellLevel010::OnTouchDown() {
    // A missing listener counts as state 0: the bell still rings, but the milk's collider stays as
    // it was.
    if (!levelListener || levelListener->state <= 0) {
        invokeLater("imScared", 1.0f);
    } else {
        fire(girl, "go_girl");
        colliderMilk2Enable();
    }
    fire(object(), "bell");
    sound(object());
}

void BellLevel010::imScared() { sound(girl); }

void BellLevel010::colliderMilk2Enable() {
    if (levelListener) boxEnabled(levelListener->milk2, true);
}

}  // namespace lk

using lk::BellLevel010;
using lk::Level010Listener;
LK_CLASS(Level010Listener, lk::Component);
// state and mouseEntity are not listed, since start() sets both.
LK_FIELDS(Level010Listener, mouse, cat1, bell, girl, milk2, cat2, plac, timer, maxTime);
// invokeLater() gets showCat2 and removePlac as text, so a rename has to change those strings as
// well as this list.
LK_OPS(Level010Listener, haveMouse, is_bell, showMilk2, showCat2, removePlac);
LK_CLASS(BellLevel010, lk::Component);
LK_FIELDS(BellLevel010, girl);
LK_OPS(BellLevel010, OnTouchDown, imScared, colliderMilk2Enable);
