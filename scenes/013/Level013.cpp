#include <cmath>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The sleeping guard drops his sword when hit; the sword breaks the board nailed over the door.
class Level013Listener : public Component {
public:
    SceneObject* sword = nullptr;
    SceneObject* man = nullptr;
    SceneObject* desk = nullptr;
    SceneObject* snore = nullptr;  // his "z z z": a hit guard is asleep no more
    int swordTapCount = 0;

    void sword_attac();
    void desk_attac();
    void animatorSwordDisabl();
};

// The board over the door.
class desk013 : public Component {
public:
    void setAnim1();
};

// The winch: turning it far enough (in drag pixels) lets the bat out.
class RoundDrag013 : public Component {
public:
    float state = 0;
    float maxState = 60;
    Vec2 oldVector{0, 0};
    SceneObject* bat = nullptr;

    void OnTouchDrag(Vec2 point);
};

namespace {
void trigger(SceneObject* o, const char* name) {
    if (o)
        if (auto* a = o->get<Animator>()) a->setTrigger(name);
}
AudioSource* audioOf(SceneObject* o) { return o ? o->get<AudioSource>() : nullptr; }
void play(SceneObject* o) {
    if (auto* a = audioOf(o)) a->play();
}
Collider2D* colliderOf(SceneObject* o) { return o ? o->get<Collider2D>() : nullptr; }
void setCollider(SceneObject* o, bool on) {
    if (auto* c = colliderOf(o)) c->setEnabled(on);
}
}  // namespace

void Level013Listener::sword_attac() {
    play(sword);
    trigger(sword, "anim2");
    setCollider(sword, true);
    setCollider(man, false);
    if (snore) snore->setActive(false);
    invokeLater("animatorSwordDisabl", 0.2f);
    ++swordTapCount;
}

// Freezes the sword where it fell, so that dragging it is not undone by its animation.
void Level013Listener::animatorSwordDisabl() {
    if (sword)
        if (auto* a = sword->get<Animator>()) a->setEnabled(false);
}

void Level013Listener::desk_attac() {
    play(sword);
    level::openExit(0.5f);
    setCollider(desk, false);
    trigger(desk, "anim2");
}

void desk013::setAnim1() {
    trigger(object(), "anim1");
    play(object());
}

void RoundDrag013::OnTouchDrag(Vec2 point) {
    Collider2D* own = colliderOf(object());
    AudioSource* sound = audioOf(object());
    if (state < maxState) {
        Vec3 e = object()->localEuler();
        object()->setLocalEuler(Vec3(e.x, e.y, e.z + (oldVector.x - point.x)));
    } else {
        if (auto* a = object()->get<Animator>()) {
            a->setEnabled(true);
            a->setTrigger("round_go");
        }
        setCollider(bat, true);
        if (own && own->enabled()) {
            play(bat);
            if (sound) sound->stop();
        }
        if (own) own->setEnabled(false);
    }
    if (oldVector != Vec2(0, 0)) {
        if (sound && !sound->isPlaying() && own && own->enabled()) sound->play();
        state += std::fabs(oldVector.x - point.x);
    }
    oldVector = point;
}

}  // namespace lk

using lk::desk013;
using lk::Level013Listener;
using lk::RoundDrag013;
LK_CLASS(Level013Listener, lk::Component);
LK_FIELDS(Level013Listener, sword, man, desk, snore, swordTapCount);
LK_OPS(Level013Listener, sword_attac, desk_attac, animatorSwordDisabl);
LK_CLASS(desk013, lk::Component);
LK_OPS(desk013, setAnim1);
LK_CLASS(RoundDrag013, lk::Component);
LK_FIELDS(RoundDrag013, state, maxState, oldVector, bat);
LK_OPS(RoundDrag013, OnTouchDrag);
