#include "scenes/006/Level006.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace lk {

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

void rope01::OnTouchDrag(Vec2 pos) {
    if (!accepts(pos)) return;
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
            Vec3 p = door->localPosition();
            Tween::moveLocal(door, Vec3(p.x, p.y + 0.5f, p.z), 1.0f);
        }
    }
    if (gateHigh) {
        if (auto* a = object()->get<AudioSource>()) a->play();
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
