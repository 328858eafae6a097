/*
 * Moves a factor between 0 and 1 every late update and passes its eased value to apply, which each
 * subclass turns into a position, rotation, scale or colour between from and to. Play picks the
 * direction and enables the component; a Once run that is done disables it and reports through
 * finish. The begin functions reuse or add such a component on an object and play it from the
 * current value. The macros at the end make the classes and their fields available to scene files.
 */
#include "engine/tween/Tweener.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"

namespace lk {

// Continues from the current factor and does not rewind: playing in reverse from 0.3 covers only
// the way from 0.3 to 0.
void Tweener::Play(bool fwd) {
    dir_ = fwd ? 1.0f : -1.0f;
    // Tells start() that a direction was asked for, so it neither disables the component nor
    // reloads the delay.
    told_ = true;
    delayLeft_ = std::max(0.0f, delay);
    float end = fwd ? 1.0f : 0.0f;
    // The exact comparison works because a finished run is clamped to exactly 0 or 1.
    if (style == TweenStyle::Once && factor_ == end) {
        // already there: nothing to move, but whoever waits for the end hears of it
        setEnabled(false);
        finish();
        return;
    }
    if (duration <= 0 && delayLeft_ <= 0 && style == TweenStyle::Once) {
        factor_ = end;
        apply(applyEase(ease, factor_));
        setEnabled(false);
        finish();
        return;
    }
    setEnabled(true);
}

void Tweener::ResetToBeginning() {
    // The beginning depends on the direction: 0 when playing forward, 1 in reverse. The enabled
    // state is left as it is.
    factor_ = dir_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = std::max(0.0f, delay);
    if (object()) apply(applyEase(ease, factor_));
}

void Tweener::Toggle() {
    // Turns round in the middle of a run; at rest it heads for the farther end, so 0 plays forward
    // and 1 plays in reverse.
    if (enabled() && factor_ > 0 && factor_ < 1) Play(dir_ < 0);
    else Play(factor_ < 0.5f);
}

void Tweener::setFactor(float f) {
    factor_ = std::clamp(f, 0.0f, 1.0f);
    if (object()) apply(applyEase(ease, factor_));
}

void Tweener::start() {
    if (!playOnStart && !told_) { setEnabled(false); return; }
    if (!told_) delayLeft_ = std::max(0.0f, delay);
}

// The callback set from code runs before the onFinished list.
void Tweener::finish() {
    if (onFinishedFn) onFinishedFn();
    for (auto& cb : onFinished) cb.invoke();
}

void Tweener::lateUpdate() {
    float dt = ignoreTimeScale ? engine().unscaledDeltaTime() : engine().deltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The time left over after the delay moves the factor in this same frame.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // Without a duration the huge step takes a Once run past its end, and the clamp below puts it
    // exactly there. The other styles set their end directly.
    float step = duration > 0 ? dt / duration : 1e9f;
    factor_ += dir_ * step;
    bool done = false;
    if (style == TweenStyle::Once) {
        if (factor_ >= 1 || factor_ <= 0) { factor_ = std::clamp(factor_, 0.0f, 1.0f); done = true; }
    } else if (style == TweenStyle::Loop) {
        // With a duration, subtracting the floor wraps 1.25 to 0.25 and, in reverse, -0.25 to
        // 0.75.
        if (duration <= 0) factor_ = dir_ > 0 ? 1.0f : 0.0f;
        else factor_ -= std::floor(factor_);  // wraps both ways
    } else {
        if (duration <= 0) factor_ = dir_ > 0 ? 1.0f : 0.0f;
        // bounce off the ends as often as this frame's step requires
        for (int guard = 0; guard < 8 && (factor_ > 1 || factor_ < 0); ++guard) {
            // Reflects the overshoot and flips the direction: 1.3 becomes 0.7 heading down, -0.2
            // becomes 0.2 heading up.
            if (factor_ > 1) { factor_ = 2 - factor_; dir_ = -1; }
            else { factor_ = -factor_; dir_ = 1; }
        }
        // The bounces are capped at 8, so a very long frame can leave a factor still outside the
        // range.
        factor_ = std::clamp(factor_, 0.0f, 1.0f);
    }
    // a finished tween lands exactly on its end value, not on an eased approximation
    apply(done ? (factor_ >= 1 ? 1.0f : 0.0f) : applyEase(ease, factor_));
    if (done) {
        // Disabled before the callbacks run, so one that calls Play again leaves the component
        // enabled.
        setEnabled(false);
        finish();
    }
}

// ---------------------------------------------------------------------------------------------

static Vec3 mix3(const Vec3& a, const Vec3& b, float t) { return t == 1.0f ? b : t == 0.0f ? a : a + (b - a) * t; }

// mix3 returns from or to unchanged at exactly 0 or 1, and extrapolates when an ease overshoots.
void TweenPosition::apply(float t) { object()->setLocalPosition(mix3(from, to, t)); }
void TweenRotation::apply(float t) { object()->setLocalEuler(mix3(from, to, t)); }
void TweenScale::apply(float t) { object()->setLocalScale(mix3(from, to, t)); }
void TweenColor::apply(float t) {
    Color c = t == 1.0f ? to : t == 0.0f ? from
        : Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    SceneObject* o = object();
    if (auto* s = o->get<Sprite>()) s->color = c;
    if (auto* tx = o->get<Text>()) tx->color = c;
    if (auto* tm = o->get<TextMesh>()) tm->color = c;
}

// The order matters: setFactor(0) applies from, so from must be set first, and it takes a reused
// component off factor 1, where Play would find it already at its end. Delay, ease and callbacks
// of a reused component are kept.
template <class T, class V> static T* beginTween(SceneObject* o, float duration, const V& cur, const V& to) {
    if (!o) return nullptr;
    T* t = o->get<T>();
    if (!t) t = o->add<T>();
    t->from = cur;
    t->to = to;
    t->duration = duration;
    t->style = TweenStyle::Once;
    t->setFactor(0);
    t->PlayForward();
    return t;
}
// The null check is needed here too, since localPosition is read before beginTween is entered.
TweenPosition* TweenPosition::begin(SceneObject* o, float d, const Vec3& to) {
    return o ? beginTween<TweenPosition>(o, d, o->localPosition(), to) : nullptr;
}
TweenRotation* TweenRotation::begin(SceneObject* o, float d, const Vec3& to) {
    return o ? beginTween<TweenRotation>(o, d, o->localEuler(), to) : nullptr;
}
TweenScale* TweenScale::begin(SceneObject* o, float d, const Vec3& to) {
    return o ? beginTween<TweenScale>(o, d, o->localScale(), to) : nullptr;
}
// Starts from the first of sprite, text and 3D text found; with none of them, from a default
// Color.
TweenColor* TweenColor::begin(SceneObject* o, float d, const Color& to) {
    if (!o) return nullptr;
    Color cur;
    if (auto* s = o->get<Sprite>()) cur = s->color;
    else if (auto* tx = o->get<Text>()) cur = tx->color;
    else if (auto* tm = o->get<TextMesh>()) cur = tm->color;
    return beginTween<TweenColor>(o, d, cur, to);
}

}  // namespace lk

// The ease numbers follow the order of the Ease enum in Tween.h, so a change to one must be made
// in the other.
LK_ENUM_NAMES(lk::TweenStyle, {"once", 0}, {"loop", 1}, {"pingpong", 2})
LK_ENUM_NAMES(lk::Ease, {"linear", 0}, {"inQuad", 1}, {"outQuad", 2}, {"inOutQuad", 3}, {"inCubic", 4},
              {"outCubic", 5}, {"inOutCubic", 6}, {"inBack", 7}, {"outBack", 8}, {"inOutSine", 9})

using lk::Tweener;
using lk::TweenPosition;
using lk::TweenRotation;
using lk::TweenScale;
using lk::TweenColor;

LK_CLASS(Tweener, lk::Component);
LK_FIELDS(Tweener, duration, delay, style, ease, playOnStart, ignoreTimeScale, onFinished);
LK_NOT_NEGATIVE(Tweener, duration, delay);
// Goes through setEnabled instead of writing a field. Enabling alone does not make it play:
// start() disables it again when playOnStart is off and Play was not called.
LK_CUSTOM_FIELD(Tweener, "enabled", [](Tweener& t, const lk::json& v, lk::FieldCtx& ctx) {
            bool on = true;
            on = lk::readBool(v, ctx);
            t.setEnabled(on);
        });
LK_OPS(Tweener, PlayForward, PlayReverse, Play, ResetToBeginning, Toggle);

// scale keys given as [x, y] keep z at 1
static void scaleField(lk::Vec3& m, const lk::json& v, lk::FieldCtx& ctx) { m = lk::parseVec(v, ctx, 2, lk::Vec3(1)); }

LK_CLASS(TweenPosition, Tweener);
LK_FIELDS(TweenPosition, from, to);
LK_CLASS(TweenRotation, Tweener);
LK_FIELDS(TweenRotation, from, to);
LK_CLASS(TweenScale, Tweener);
LK_CUSTOM_FIELD(TweenScale, "from", [](TweenScale& t, const lk::json& v, lk::FieldCtx& ctx) { scaleField(t.from, v, ctx); });
LK_CUSTOM_FIELD(TweenScale, "to", [](TweenScale& t, const lk::json& v, lk::FieldCtx& ctx) { scaleField(t.to, v, ctx); });
LK_CLASS(TweenColor, Tweener);
LK_FIELDS(TweenColor, from, to);
