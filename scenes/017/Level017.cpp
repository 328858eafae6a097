#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The bell over the key: a tilt swings it aside, and once lifted high enough the key under it
// can be taken.
class BellLevel017 : public Component {
public:
    bool complete = false;
    SceneObject* key = nullptr;
    bool keyActivate = false;

    void start() override;
    void update() override;
    void DragBell();
    void showKey();
};

// The padlock on the door: the key opens it.
class LockLevel017 : public Component {
public:
    SceneObject* bell = nullptr;

    void start() override;
    void openLock();
    void audioPlay();
};

// The rope that hooks the bell to the wheel once it is pulled down.
class RopeLevel017 : public Component {
public:
    bool complete = false;

    void OnTouchDrag();
    void update() override;
};

// The wheel: each drag message turns it and, with bell and rope ready, winds both up.
class RoundLevel017 : public Component {
public:
    float speed = 2;
    Vec2 oldVector{0, 0};
    SceneObject* ball = nullptr;
    SceneObject* rope = nullptr;

    void OnTouchDrag(Vec2 point);
};

namespace {
void playOwn(Component* c) {
    level::play(c->object());
}
}  // namespace

// --- BellLevel017 ---

void BellLevel017::start() { key = engine().find("key"); }

void BellLevel017::update() {
    if (!complete && level::tilt().x > 0.5f) DragBell();
    if (object()->position().y >= 0.1696612f && !keyActivate && key) {
        if (auto* c = key->get<Collider2D>()) c->setEnabled(true);
        keyActivate = true;
    }
}

void BellLevel017::DragBell() {
    if (complete) return;
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(-1.12f, p.y, p.z), 0.5f);
    complete = true;
    invokeLater("showKey", 1.0f);
    playOwn(this);
}

void BellLevel017::showKey() {
    // the key stays where the bell left it instead of travelling on with the bell
    if (key)
        if (SceneObject* items = engine().find("Items")) key->setParent(items);
}

// --- LockLevel017 ---

void LockLevel017::start() { bell = engine().find("bell"); }

void LockLevel017::openLock() {
    if (auto* a = object()->get<Animator>()) a->setTrigger("anim1");
    level::openExit(0.5f);
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    // A bell without a collider has nothing to switch off; the lock's sound comes regardless.
    if (bell)
        if (auto* c = bell->get<Collider2D>()) c->setEnabled(false);
    invokeLater("audioPlay", 0.3f);
}

void LockLevel017::audioPlay() { playOwn(this); }

// --- RopeLevel017 ---

void RopeLevel017::OnTouchDrag() {
    if (auto* a = object()->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

void RopeLevel017::update() {
    if (!complete && object()->localPosition().y <= 2.85f) {
        if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
        complete = true;
    }
}

// --- RoundLevel017 ---

void RoundLevel017::OnTouchDrag(Vec2 point) {
    if (ball && ball->position().y < 2.4f) {
        Vec3 e = object()->localEuler();
        e.z += speed;
        object()->setLocalEuler(e);
        auto* b = ball->get<BellLevel017>();
        auto* r = rope ? rope->get<RopeLevel017>() : nullptr;
        if (b && r && b->complete && r->complete) {
            ball->translate(Vec3(0, speed / 50, 0));
            rope->translate(Vec3(0, speed / 50, 0));
        }
    }
    if (oldVector != Vec2(0, 0)) {
        auto* a = object()->get<AudioSource>();
        auto* c = object()->get<Collider2D>();
        if (a && !a->isPlaying() && c && c->enabled()) a->play();
    }
    oldVector = point;
}

}  // namespace lk

using lk::BellLevel017;
using lk::LockLevel017;
using lk::RopeLevel017;
using lk::RoundLevel017;
LK_CLASS(BellLevel017, lk::Component);
LK_OPS(BellLevel017, DragBell, showKey);
LK_CLASS(LockLevel017, lk::Component);
LK_OPS(LockLevel017, openLock, audioPlay);
LK_CLASS(RopeLevel017, lk::Component);
LK_OPS(RopeLevel017, OnTouchDrag);
LK_CLASS(RoundLevel017, lk::Component);
LK_FIELDS(RoundLevel017, speed, ball, rope);
LK_OPS(RoundLevel017, OnTouchDrag);
