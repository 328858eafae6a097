#include <algorithm>
#include <cmath>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class AudioSource;

// One piece of the rope: dragging it the way it runs stretches it; once at full length the
// next drag brings out the next piece.
class rope01 : public Component {
public:
    SceneObject* nextRope = nullptr;
    float maxScale = 1;
    bool isDragingSound = false;
    AudioSource* audioSource = nullptr;
    float repeatTime = 0.3f;
    float speed = 0.01f;
    bool directionTop = false, directionBottom = false, directionLeft = false, directionRight = false;
    Vec2 oldPosition{0, 0};

    void OnTouchDown(Vec2 pos);
    void OnTouchDrag(Vec2 pos);
    void OnTouchUp();
    void resetIsDragingSound();

private:
    // A drag against the piece's direction is ignored and keeps the reference point.
    bool accepts(Vec2 pos);
    // How far a drag has gone against the piece's direction from the reference point.
    float wrongWay(Vec2 pos) const;
    // The piece swings about its fixed end and settles: the answer to a drag the wrong way.
    void wobble();
    TweenId wobble_ = 0;
};

// The lever: each pull turns the gears; with the last rope long enough it also winds the gate
// up by half a unit, and once the gate is high the way out is free.
class Lever006 : public Component {
public:
    AudioSource* ropeSource = nullptr;
    SceneObject* star1 = nullptr;
    SceneObject* star2 = nullptr;
    SceneObject* star3 = nullptr;
    SceneObject* star4 = nullptr;
    SceneObject* rope4 = nullptr;
    SceneObject* door = nullptr;
    SceneObject* door2 = nullptr;

    void showLever();
    void OnTouchDown();
    void OnTouchUp();
    void reset();

private:
    bool visible() const;
    void trigger(const char* name);
};

// --- rope01 ---

void rope01::OnTouchDown(Vec2 pos) { oldPosition = pos; }

bool rope01::accepts(Vec2 pos) {
    if (directionTop) {
        if (pos.y < oldPosition.y) return false;
        oldPosition = pos;
    }
    if (directionBottom) {
        if (pos.y > oldPosition.y) return false;
        oldPosition = pos;
    }
    if (directionLeft) {
        if (pos.x > oldPosition.x) return false;
        oldPosition = pos;
    }
    if (directionRight) {
        if (pos.x < oldPosition.x) return false;
        oldPosition = pos;
    }
    return true;
}

float rope01::wrongWay(Vec2 pos) const {
    float d = 0;
    if (directionTop) d = std::max(d, oldPosition.y - pos.y);
    if (directionBottom) d = std::max(d, pos.y - oldPosition.y);
    if (directionLeft) d = std::max(d, pos.x - oldPosition.x);
    if (directionRight) d = std::max(d, oldPosition.x - pos.x);
    return d;
}

void rope01::wobble() {
    if (Tween::isRunning(wobble_)) return;
    SceneObject* o = object();
    const float base = o->localEuler().z;
    // a few swings of a few degrees that die away, ending exactly where the piece lay
    TweenOpts opts;
    opts.owner = this;
    wobble_ = Tween::value(0, 1, 0.45f, [o, base](float t) {
        o->setLocalEuler(Vec3(0, 0, base + 5.0f * std::sin(t * 3 * 6.2831853f) * (1 - t)));
    }, opts);
}

void rope01::OnTouchDrag(Vec2 pos) {
    if (!accepts(pos)) {
        // a finger's tremble is not a try: only a real pull the wrong way answers
        if (wrongWay(pos) > 12.0f) wobble();
        return;
    }
    Vec3 s = object()->localScale();
    if (s.x < maxScale) {
        s.x += speed;
        object()->setLocalScale(s);
        // the creak repeats at most once per repeatTime while the drag goes on
        if (!isDragingSound) {
            isDragingSound = true;
            if (audioSource) audioSource->play();
            invokeLater("resetIsDragingSound", repeatTime);
        }
    } else if (nextRope) {
        nextRope->setActive(true);
    }
}

void rope01::OnTouchUp() { isDragingSound = false; }
void rope01::resetIsDragingSound() { isDragingSound = false; }

// --- Lever006 ---

bool Lever006::visible() const {
    auto* s = object()->get<Sprite>();
    return s && s->drawn();
}

void Lever006::trigger(const char* name) {
    if (auto* a = object()->get<Animator>()) a->setTrigger(name);
}

void Lever006::showLever() {
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
}

void Lever006::reset() {
    for (SceneObject* s : {star1, star2, star3, star4})
        if (s) s->setLocalEuler(Vec3(0, 0, 0));
}

void Lever006::OnTouchDown() {
    if (!visible()) return;
    if (ropeSource) ropeSource->play();
    trigger("touchDown");
    reset();
}

void Lever006::OnTouchUp() {
    if (!visible()) return;
    // the gate's height before this pull moves it decides whether the way is free
    const bool gateHigh = door && door->localPosition().y > 3.5f;
    trigger("touchUp");
    const Vec3 turn(0, 0, 359);
    for (SceneObject* s : {star1, star2, star3})
        if (s) Tween::rotateLocal(s, turn, 1.0f);
    if (rope4 && rope4->activeInHierarchy() && rope4->localScale().x >= 0.7f) {
        if (ropeSource) ropeSource->play();
        if (star4) Tween::rotateLocal(star4, turn, 1.0f);
        if (door) {
            // the pull that frees the way winds the gate on up, clear of the screen's top edge
            // (half a unit more would leave it peeking out behind the buttons there)
            Vec3 p = door->localPosition();
            Tween::moveLocal(door, Vec3(p.x, p.y + (gateHigh ? 1.0f : 0.5f), p.z), 1.0f);
        }
    }
    if (gateHigh) {
        level::play(object());
        if (door2) door2->setActive(true);
        if (auto* box = object()->get<BoxCollider2D>()) box->setEnabled(false);
    }
}

}  // namespace lk

using lk::Lever006;
using lk::rope01;
LK_CLASS(rope01, lk::Component);
LK_FIELDS(rope01, nextRope, maxScale, isDragingSound, audioSource, repeatTime, speed, directionTop, directionBottom, directionLeft, directionRight, oldPosition);
LK_OPS(rope01, OnTouchDown, OnTouchDrag, OnTouchUp, resetIsDragingSound);
LK_CLASS(Lever006, lk::Component);
LK_FIELDS(Lever006, ropeSource, star1, star2, star3, star4, rope4, door, door2);
LK_OPS(Lever006, showLever, OnTouchDown, OnTouchUp, reset);
