/*
 * Runs tweens as a list of boxed records that one engine service advances each frame. The Tween
 * functions fill a Running record and pass it to TweenSystem::start, which finishes it on the spot
 * or queues it; afterScripts then drives the queued ones through step, sample and land. Ending a
 * tween only marks its record dead, and purge erases dead records outside a pass, because
 * callbacks may start or cancel tweens while the list is being stepped. Values of every kind
 * travel as four floats, so one interpolation serves them all.
 */
#include "engine/tween/Tween.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"

namespace lk {

// The two early returns make both ends exact whatever the curve. In between, InBack and OutBack
// leave the range 0 to 1: at t = 0.5 InBack gives about -0.088 and OutBack about 1.088.
float applyEase(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InBack: { const float s = 1.70158f; return t * t * ((s + 1) * t - s); }
        case Ease::OutBack: { const float s = 1.70158f; float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
        case Ease::InOutSine: return 0.5f * (1 - std::cos(3.14159265f * t));
    }
    return t;
}

namespace {

using V4 = glm::vec4;

// The first component found supplies the colour, while paint writes to all three kinds. An object
// with both a sprite and a text therefore starts from the sprite's colour.
Color spriteColor(SceneObject* o) {
    if (auto* s = o->get<Sprite>()) return s->color;
    if (auto* t = o->get<Text>()) return t->color;
    if (auto* m = o->get<TextMesh>()) return m->color;
    return Color{};
}
void paint(SceneObject* o, const Color& c) {
    if (auto* s = o->get<Sprite>()) s->color = c;
    if (auto* t = o->get<Text>()) t->color = c;
    if (auto* m = o->get<TextMesh>()) m->color = c;
}

// Read and write one kind of value as four numbers.
V4 readValue(SceneObject* o, TweenKind k) {
    switch (k) {
        case TweenKind::Position: return V4(o->localPosition(), 0);
        case TweenKind::Rotation: return V4(o->localEuler(), 0);
        case TweenKind::Scale: return V4(o->localScale(), 0);
        case TweenKind::Color: { Color c = spriteColor(o); return V4(c.r, c.g, c.b, c.a); }
        case TweenKind::Value: break;
    }
    return V4(0);
}
void writeValue(SceneObject* o, TweenKind k, const V4& v) {
    switch (k) {
        case TweenKind::Position: o->setLocalPosition(Vec3(v)); break;
        case TweenKind::Rotation: o->setLocalEuler(Vec3(v)); break;
        case TweenKind::Scale: o->setLocalScale(Vec3(v)); break;
        case TweenKind::Color: paint(o, Color{v.x, v.y, v.z, v.w}); break;
        case TweenKind::Value: break;
    }
}

struct Running {
    TweenId id = 0;
    SceneObject* obj = nullptr;    // null for value tweens
    SceneObject* ownerObj = nullptr;
    // When set, the tween ends once this component is destroyed.
    Component* owner = nullptr;
    TweenKind kind = TweenKind::Value;
    V4 from{0}, to{0};
    bool fromSet = false;   // start value taken (when the delay is over)
    bool alphaOnly = false; // colour tween that moves alpha alone
    float alphaTarget = 0;
    float duration = 0;
    float delay = 0;
    // Time inside the current pass, not since the start; step subtracts the duration at each pass
    // end.
    float elapsed = 0;
    // Passes completed so far; with pingPong an odd number means the current one runs backwards.
    int pass = 0;
    TweenOpts opts;
    std::function<void(float)> onValue;
    bool dead = false;
};

class TweenSystem : public Subsystem, public Service {
public:
    // Boxed, so that callbacks starting tweens mid-pass leave the one being stepped in place.
    std::vector<std::unique_ptr<Running>> tweens;
    // Starts at 1 because 0 is the answer for "no tween".
    TweenId nextId = 1;
    bool registered = false;
    bool stepping = false;

    // Joins the engine's subsystems on the first start, and the flag keeps later starts from
    // adding it twice.
    void ensure() {
        if (!registered) { engine().addSubsystem(this); registered = true; }
    }

    // u is already eased and may lie outside 0 to 1, so the value can overshoot its ends; it is
    // not clamped here.
    void sample(Running& t, float u) {
        V4 v = t.from + (t.to - t.from) * u;
        if (t.kind == TweenKind::Value) {
            if (t.onValue) t.onValue(v.x);
            return;
        }
        if (!t.obj || t.obj->destroyed()) return;
        if (t.alphaOnly) {
            // The colour is read afresh each time, so red, green and blue set elsewhere during a
            // fade are kept and only alpha is driven.
            Color c = spriteColor(t.obj);
            c.a = v.w;
            paint(t.obj, c);
        } else {
            writeValue(t.obj, t.kind, v);
        }
    }
    // Runs once, after any delay, so changes made to the object while the tween waits count
    // towards its start value. An alpha tween can only build its full target here: it copies the
    // start colour and replaces w.
    void takeStart(Running& t) {
        if (t.fromSet) return;
        t.fromSet = true;
        if (t.kind != TweenKind::Value) t.from = readValue(t.obj, t.kind);
        if (t.alphaOnly) { t.to = t.from; t.to.w = t.alphaTarget; }
    }

    // The value at the end of the last pass: the target, or the start for an even ping-pong.
    V4 finalValue(const Running& t) const {
        // With pingPong, 2 loops go out and back and end at the start value; 3 loops end at the
        // target.
        bool back = t.opts.pingPong && t.opts.loops > 0 && t.opts.loops % 2 == 0;
        return back ? t.from : t.to;
    }

    // Advance one tween; true when it is over.
    bool step(Running& t, float dt) {
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) return false;
            // The part of the frame beyond the delay is spent on the tween: 0.1 s of delay left
            // and a 0.25 s frame give 0.15 s of movement.
            dt = -t.delay;
            t.delay = 0;
        }
        takeStart(t);
        // This also guards the loop below: with no duration and endless loops, elapsed would never
        // drop below duration and the loop would not end.
        if (t.duration <= 0) {
            land(t);
            return true;
        }
        t.elapsed += dt;
        // One long frame may finish several passes. With a duration of 0.2 and 0.5 s elapsed, two
        // passes end and the third is sampled at 0.1 / 0.2 = 0.5.
        for (;;) {
            if (t.elapsed < t.duration) {
                float u = applyEase(t.opts.ease, t.elapsed / t.duration);
                bool back = t.opts.pingPong && (t.pass % 2 == 1);
                // Mirroring the eased value, not the time, makes the way back retrace the same
                // curve in reverse.
                sample(t, back ? 1 - u : u);
                return false;
            }
            // a pass is over
            ++t.pass;
            if (t.opts.loops > 0 && t.pass >= t.opts.loops) {
                land(t);
                return true;
            }
            t.elapsed -= t.duration;
        }
    }
    // Writes the end value itself instead of interpolating with u = 1, which could leave a
    // rounding error.
    void land(Running& t) {
        V4 f = finalValue(t);
        if (t.kind == TweenKind::Value) { if (t.onValue) t.onValue(f.x); }
        else if (t.obj && !t.obj->destroyed()) {
            if (t.alphaOnly) { Color c = spriteColor(t.obj); c.a = f.w; paint(t.obj, c); }
            else writeValue(t.obj, t.kind, f);
        }
    }

    // Returns 0 when nothing is left to run. A replaced tween dies right away, even if the new one
    // still has a delay to wait out, and it is only marked because this call may come from a
    // callback inside a pass.
    TweenId start(Running t) {
        ensure();
        if (t.obj && t.kind != TweenKind::Value) {
            if (t.obj->destroyed()) return 0;
            // the same kind on the same object: the new one takes over
            for (auto& r : tweens)
                if (r->obj == t.obj && r->kind == t.kind) r->dead = true;
        }
        // The owner's object is kept as well, since objectDestroyed matches on it and
        // sceneUnloaded asks it whether a value tween may outlive the scene.
        if (t.opts.owner) t.ownerObj = t.opts.owner->object();
        t.owner = t.opts.owner;
        t.delay = std::max(0.0f, t.opts.delay);
        t.id = nextId++;
        if (t.delay <= 0 && t.duration <= 0) {
            // at once: the value and the completion callback now
            takeStart(t);
            land(t);
            if (t.opts.onComplete) t.opts.onComplete();
            return 0;
        }
        // Without a delay the start value is taken now, not at the first step, so later changes to
        // the object this frame do not shift it.
        if (t.delay <= 0) takeStart(t);
        tweens.push_back(std::make_unique<Running>(std::move(t)));
        return tweens.back()->id;
    }

    void afterScripts(float dt) override {
        float udt = engine().unscaledDeltaTime();
        // Callbacks may push to tweens and reallocate it, so the pass walks its own list of
        // pointers to the boxes. Tweens started during the pass get their first step in the next
        // one.
        std::vector<Running*> live;
        live.reserve(tweens.size());
        for (auto& t : tweens)
            if (!t->dead) live.push_back(t.get());
        stepping = true;
        for (Running* t : live) {
            if (t->dead) continue;  // cancelled or replaced by an earlier callback
            if (!t->obj && t->kind != TweenKind::Value) { t->dead = true; continue; }
            if (t->obj && t->obj->destroyed()) { t->dead = true; continue; }
            if (t->owner && t->owner->destroyed()) { t->dead = true; continue; }
            float d = t->opts.ignoreTimeScale ? udt : dt;
            if (!step(*t, d)) continue;
            // Marked before the callback runs, so onComplete already sees this tween as over and
            // can start another on the same object.
            t->dead = true;
            auto done = std::move(t->opts.onComplete);
            if (done) done();
        }
        // Must be cleared before purge, which returns early while it is set.
        stepping = false;
        purge();
    }

    // The pointers are cleared as well as the flag, because during a pass the dead record stays in
    // the list after the object is gone.
    void objectDestroyed(SceneObject* o) override {
        for (auto& t : tweens)
            if (t->obj == o || t->ownerObj == o) { t->dead = true; t->obj = nullptr; t->owner = nullptr; t->ownerObj = nullptr; }
        purge();
    }
    void componentDestroyed(Component* c) override {
        for (auto& t : tweens)
            if (t->owner == c) { t->dead = true; t->owner = nullptr; }
        purge();
    }
    // Tweens that have an object are left alone here; objectDestroyed ends them together with it.
    void sceneUnloaded() override {
        // value tweens without a persistent owner belonged to the scene that is gone
        for (auto& t : tweens)
            if (!t->obj && !(t->ownerObj && t->ownerObj->persistent())) t->dead = true;
        purge();
    }
    void purge() {
        if (stepping) return;  // the pass in progress holds pointers; it purges when done
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](auto& r) { return r->dead; }), tweens.end());
    }
    // Ids keep counting, so an id held from before never names a later tween.
    void engineReset() override {
        for (auto& t : tweens) t->dead = true;
        purge();
    }
};

TweenSystem& sys() { return engine().service<TweenSystem>(); }

TweenId objectTween(SceneObject* o, TweenKind k, const V4& to, float seconds, TweenOpts opts) {
    if (!o) return 0;
    Running t;
    t.obj = o;
    t.kind = k;
    t.to = to;
    t.duration = seconds;
    t.opts = std::move(opts);
    return sys().start(std::move(t));
}

}  // namespace

TweenId Tween::moveLocal(SceneObject* o, const Vec3& to, float s, TweenOpts opts) {
    return objectTween(o, TweenKind::Position, V4(to, 0), s, std::move(opts));
}
TweenId Tween::rotateLocal(SceneObject* o, const Vec3& to, float s, TweenOpts opts) {
    return objectTween(o, TweenKind::Rotation, V4(to, 0), s, std::move(opts));
}
TweenId Tween::scaleLocal(SceneObject* o, const Vec3& to, float s, TweenOpts opts) {
    return objectTween(o, TweenKind::Scale, V4(to, 0), s, std::move(opts));
}
TweenId Tween::color(SceneObject* o, const Color& c, float s, TweenOpts opts) {
    return objectTween(o, TweenKind::Color, V4(c.r, c.g, c.b, c.a), s, std::move(opts));
}
// Shares the Color kind, so a fade and a colour tween on one object replace each other. The target
// waits in alphaTarget because the other channels are unknown until takeStart.
TweenId Tween::alpha(SceneObject* o, float a, float s, TweenOpts opts) {
    if (!o) return 0;
    Running t;
    t.obj = o;
    t.kind = TweenKind::Color;
    t.alphaOnly = true;
    t.alphaTarget = a;
    t.duration = s;
    t.opts = std::move(opts);
    return sys().start(std::move(t));
}
TweenId Tween::value(float from, float to, float s, std::function<void(float)> onUpdate, TweenOpts opts) {
    Running t;
    t.kind = TweenKind::Value;
    t.from = V4(from);
    t.to = V4(to);
    // The start is given by the caller, so takeStart has nothing to read. Only the x component is
    // passed to onUpdate.
    t.fromSet = true;
    t.duration = s;
    t.onValue = std::move(onUpdate);
    t.opts = std::move(opts);
    return sys().start(std::move(t));
}

// The record stays in the list, skipped by the pass, until the next purge. Id 0 matches nothing.
void Tween::cancel(TweenId id) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.id == id) t.dead = true;
}
void Tween::cancel(SceneObject* o) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.obj == o) t.dead = true;
}
void Tween::cancel(SceneObject* o, TweenKind k) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.obj == o && t.kind == k) t.dead = true;
}
bool Tween::isRunning(TweenId id) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.id == id && !t.dead) return true;
    return false;
}
bool Tween::isTweening(SceneObject* o) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.obj == o && !t.dead) return true;
    return false;
}
bool Tween::isTweening(SceneObject* o, TweenKind k) {
    for (auto& tp : sys().tweens)
        if (auto& t = *tp; t.obj == o && t.kind == k && !t.dead) return true;
    return false;
}
// Dead records can still be waiting for purge, so the size of the list would count too many.
int Tween::count() {
    int n = 0;
    for (auto& tp : sys().tweens) n += tp->dead ? 0 : 1;
    return n;
}
void Tween::clearAll() {
    // Marking comes first because purge does nothing during a pass; the marked tweens are then
    // skipped and erased when it ends.
    for (auto& t : sys().tweens) t->dead = true;
    sys().purge();
}

}  // namespace lk
