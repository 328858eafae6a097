/*
 * Samples keyed tracks onto an object and its children, and runs the state machine that picks
 * which clip is sampled. Each advance() fires the events due, moves time_, writes the pose and
 * then takes at most one transition. Entering a state goes through enter(), which only resets
 * current_, time_ and the flags; events and pose follow from advance(). Messages sent for events
 * run other code in the middle of a pass, and that code may switch the state or destroy the
 * animator, so advance() checks both again afterwards. Sampling and event order rely on keys and
 * events being sorted by time.
 */
#include "engine/anim/Animator.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/Text.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// tracks and clips

float AnimTrack::sample(float t) const {
    if (keys.empty()) return 0;
    // Outside the keyed range the end values hold, with no extrapolation. These two returns also
    // leave t strictly between the first and last key, which the search below depends on.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t, so it is neither begin() nor end() here and both it and it
    // - 1 can be read. Where several keys share a time, the last of them becomes a.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    if (interp == Interp::Step || b.time <= a.time) return a.value;
    float s = (t - a.time) / (b.time - a.time);
    // Smoothstep: keys (0, 0) and (2, 10) at t = 0.5 give s = 0.25, eased to 0.15625, so the
    // result is 1.5625 instead of 2.5.
    if (interp == Interp::Flat) s = s * s * (3 - 2 * s);
    return a.value + (b.value - a.value) * s;
}

namespace {

struct PropName {
    const char* name;
    std::vector<AnimProp> props;
};
const std::vector<PropName>& propNames() {
    using P = AnimProp;
    // The order inside a multi-value entry matters: the Vec3 and Color overloads of key() pair
    // component i with property i, and the number overload recognises "rot" and "scale" by their
    // first property.
    static const std::vector<PropName> n{
        {"x", {P::X}}, {"y", {P::Y}}, {"z", {P::Z}}, {"pos", {P::X, P::Y, P::Z}},
        {"rot", {P::RotX, P::RotY, P::RotZ}}, {"rot.x", {P::RotX}}, {"rot.y", {P::RotY}}, {"rot.z", {P::RotZ}},
        {"scale", {P::ScaleX, P::ScaleY, P::ScaleZ}}, {"scale.x", {P::ScaleX}}, {"scale.y", {P::ScaleY}}, {"scale.z", {P::ScaleZ}},
        {"color", {P::ColorR, P::ColorG, P::ColorB, P::ColorA}}, {"color.r", {P::ColorR}}, {"color.g", {P::ColorG}},
        {"color.b", {P::ColorB}}, {"color.a", {P::ColorA}}, {"active", {P::Active}}, {"drawn", {P::Drawn}}};
    return n;
}
// On/off properties have no meaningful in-between value, so track() forces their tracks to Step
// whatever the caller asks for.
bool stepped(AnimProp p) { return p == AnimProp::Active || p == AnimProp::Drawn; }

}  // namespace

bool AnimClip::parsePath(const std::string& path, std::string& target, std::vector<AnimProp>& props) {
    // Only the last slash separates the property, so the target may itself be a path. Without a
    // slash the target is empty, meaning the animated object itself.
    size_t slash = path.rfind('/');
    std::string prop = slash == std::string::npos ? path : path.substr(slash + 1);
    target = slash == std::string::npos ? "" : path.substr(0, slash);
    for (auto& p : propNames())
        if (prop == p.name) { props = p.props; return true; }
    // By now target has been overwritten, but props is unchanged.
    return false;
}

// interp counts only when the track is created; later calls for the same target and property
// return the track with its first mode. The returned reference lasts only until another track is
// added, because tracks is a vector.
AnimTrack& AnimClip::track(const std::string& target, AnimProp prop, Interp interp) {
    for (auto& t : tracks)
        if (t.target == target && t.prop == prop) return t;
    tracks.push_back(AnimTrack{target, prop, stepped(prop) ? Interp::Step : interp, {}});
    return tracks.back();
}

static void addKey(AnimTrack& t, float time, float v) {
    // Keys may be added in any order. One with an equal time goes after those already there, so
    // two keys at the same time make a jump: the earlier-added value is approached and the
    // later-added one leads on.
    auto it = std::upper_bound(t.keys.begin(), t.keys.end(), time, [](float x, const AnimKey& k) { return x < k.time; });
    t.keys.insert(it, AnimKey{time, v});
}

AnimClip& AnimClip::key(const std::string& path, float time, float value, Interp interp) {
    std::string target;
    std::vector<AnimProp> props;
    if (!parsePath(path, target, props)) throw std::invalid_argument("unknown animated property '" + path + "'");
    if (props.size() != 1) {
        // a bare number on "rot" turns about z, on "scale" scales x and y
        if (props[0] == AnimProp::RotX) props = {AnimProp::RotZ};
        else if (props[0] == AnimProp::ScaleX) props = {AnimProp::ScaleX, AnimProp::ScaleY};
        else throw std::invalid_argument("property '" + path + "' takes several values");
    }
    for (auto p : props) addKey(track(target, p, interp), time, value);
    // A key past the end lengthens the clip: build(0.7f) with a key at 1 gives length 1. Events do
    // not do this.
    length = std::max(length, time);
    return *this;
}

AnimClip& AnimClip::key(const std::string& path, float time, const Vec3& v, Interp interp) {
    std::string target;
    std::vector<AnimProp> props;
    // Three properties is the only test, so "pos", "rot" and "scale" pass while "x" or "color"
    // throw. Nothing has been added to the clip at that point.
    if (!parsePath(path, target, props) || props.size() != 3)
        throw std::invalid_argument("property '" + path + "' is not a position, rotation or scale");
    for (int i = 0; i < 3; ++i) addKey(track(target, props[i], interp), time, v[i]);
    length = std::max(length, time);
    return *this;
}

AnimClip& AnimClip::key(const std::string& path, float time, const Color& c, Interp interp) {
    std::string target;
    std::vector<AnimProp> props;
    if (!parsePath(path, target, props) || props.size() != 4) throw std::invalid_argument("property '" + path + "' is not a colour");
    float v[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) addKey(track(target, props[i], interp), time, v[i]);
    length = std::max(length, time);
    return *this;
}

AnimClip& AnimClip::event(float time, const std::string& op) {
    // Events with equal times keep the order in which they were added, and are sent in that order.
    auto it = std::upper_bound(events.begin(), events.end(), time, [](float x, const AnimEvent& e) { return x < e.time; });
    events.insert(it, AnimEvent{time, op, intern(op)});
    return *this;
}

namespace {
// The values a clip writes onto one object in one pass, so that x alone leaves y alone.
struct Pending {
    // Both arrays are indexed by the numeric value of AnimProp, with 15 slots for X to Drawn. A
    // new property needs larger arrays, and the X, Rot, Scale and Color groups must stay
    // contiguous for the range checks in apply().
    SceneObject* obj = nullptr;
    bool has[15] = {};
    float v[15] = {};
};
}  // namespace

// Works in two stages: sample every usable track into one Pending per object, then write each
// object once per property group. Tracks without keys and tracks whose child is not found or is
// destroyed are skipped.
void AnimClip::apply(SceneObject* root, float t) const {
    if (!root) return;
    std::vector<Pending> pend;
    for (auto& tr : tracks) {
        if (tr.keys.empty()) continue;
        SceneObject* o = tr.target.empty() ? root : root->findChild(tr.target);
        if (!o || o->destroyed()) continue;
        auto it = std::find_if(pend.begin(), pend.end(), [o](const Pending& p) { return p.obj == o; });
        if (it == pend.end()) { pend.push_back(Pending{o, {}, {}}); it = pend.end() - 1; }
        int i = (int)tr.prop;
        it->has[i] = true;
        it->v[i] = tr.sample(t);
    }
    using P = AnimProp;
    auto any = [](const Pending& p, P a, P b) {
        for (int i = (int)a; i <= (int)b; ++i)
            if (p.has[i]) return true;
        return false;
    };
    for (auto& p : pend) {
        SceneObject* o = p.obj;
        if (any(p, P::X, P::Z)) {
            // Starts from the present value so that components without a track survive. With only
            // a y track, x and z are written back as they were read.
            Vec3 pos = o->localPosition();
            for (int k = 0; k < 3; ++k)
                if (p.has[(int)P::X + k]) pos[k] = p.v[(int)P::X + k];
            o->setLocalPosition(pos);
        }
        if (any(p, P::RotX, P::RotZ)) {
            Vec3 e = o->localEuler();
            for (int k = 0; k < 3; ++k)
                if (p.has[(int)P::RotX + k]) e[k] = p.v[(int)P::RotX + k];
            o->setLocalEuler(e);
        }
        if (any(p, P::ScaleX, P::ScaleZ)) {
            Vec3 s = o->localScale();
            for (int k = 0; k < 3; ++k)
                if (p.has[(int)P::ScaleX + k]) s[k] = p.v[(int)P::ScaleX + k];
            o->setLocalScale(s);
        }
        if (any(p, P::ColorR, P::ColorA)) {
            // Changes only the channels that have a track, so fading color.a keeps the tint. Every
            // one of the three components found on the object is painted.
            auto paint = [&](Color& c) {
                float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
                for (int k = 0; k < 4; ++k)
                    if (p.has[(int)P::ColorR + k]) *ch[k] = p.v[(int)P::ColorR + k];
            };
            if (auto* s = o->get<Sprite>()) paint(s->color);
            if (auto* tx = o->get<Text>()) paint(tx->color);
            if (auto* tm = o->get<TextMesh>()) paint(tm->color);
        }
        if (p.has[(int)P::Drawn])
            if (auto* s = o->get<Sprite>()) s->setEnabled(p.v[(int)P::Drawn] >= 0.5f);
        // last: deactivating may switch off the animator's own object
        if (p.has[(int)P::Active]) o->setActive(p.v[(int)P::Active] >= 0.5f);
    }
}

// ---------------------------------------------------------------------------------------------
// the state machine

static AnimParam* findParam(std::map<std::string, AnimParam>& m, const std::string& n, const char* what) {
    // Setters go through here and never create a parameter; it must already be in params. The
    // getters do their own lookup and return false or 0 without a warning.
    auto it = m.find(n);
    if (it == m.end()) {
        log::warn(std::string("Animator: no parameter '") + n + "' (" + what + ")");
        return nullptr;
    }
    return &it->second;
}

void Animator::setTrigger(const std::string& n) {
    if (auto* p = findParam(params, n, "setTrigger")) p->b = true;
}
void Animator::resetTrigger(const std::string& n) {
    if (auto* p = findParam(params, n, "resetTrigger")) p->b = false;
}
bool Animator::getTrigger(const std::string& n) const {
    auto it = params.find(n);
    return it != params.end() && it->second.b;
}
void Animator::setInteger(const std::string& n, int v) {
    // The number is kept in both i and f, so either getter can read it. setFloat does the same by
    // truncation: 2.7 reads back as the integer 2.
    if (auto* p = findParam(params, n, "setInteger")) { p->i = v; p->f = (float)v; }
}
int Animator::getInteger(const std::string& n) const {
    auto it = params.find(n);
    return it == params.end() ? 0 : it->second.i;
}
void Animator::setBool(const std::string& n, bool v) {
    if (auto* p = findParam(params, n, "setBool")) p->b = v;
}
bool Animator::getBool(const std::string& n) const {
    auto it = params.find(n);
    return it != params.end() && it->second.b;
}
void Animator::setFloat(const std::string& n, float v) {
    if (auto* p = findParam(params, n, "setFloat")) { p->f = v; p->i = (int)v; }
}
float Animator::getFloat(const std::string& n) const {
    auto it = params.find(n);
    return it == params.end() ? 0.0f : it->second.f;
}

const AnimClip* Animator::clipOf(const std::string& state) const {
    auto s = states.find(state);
    // Null covers three cases: an unknown state, a state without a clip, and a clip name absent
    // from clips. Callers treat them alike, as nothing to write.
    if (s == states.end() || s->second.clip.empty()) return nullptr;
    auto c = clips.find(s->second.clip);
    return c == clips.end() ? nullptr : &c->second;
}

float Animator::normalizedTime() const {
    const AnimClip* c = clipOf(current_);
    float len = c ? c->length : 1.0f;
    if (len <= 0) return 1.0f;  // a zero-length clip is over as soon as it starts
    // time_ is not wrapped for looping clips, so this grows past 1 for them too: 5 s into a 2 s
    // loop gives 2.5. An exitTime of 0.9 therefore stays satisfied on later loops.
    return time_ / len;
}

bool Animator::isPlaying() const {
    const AnimClip* c = clipOf(current_);
    return c && (c->loop || time_ < c->length);
}

void Animator::play(const std::string& name) {
    if (!states.count(name)) {
        log::warn("Animator: no state '" + name + "' on '" + (object() ? object()->name : std::string("?")) + "'");
        return;
    }
    enter(name);
}

void Animator::enter(const std::string& s) {
    current_ = s;
    time_ = 0;
    // Marks the start state as dealt with, so a play() made before the first pass is not replaced
    // by startState.
    begun_ = true;
    entryPending_ = true;
}

void Animator::addClip(const std::string& name, const AnimClip& clip) { clips[name] = clip; }

void Animator::playClip(const std::string& name) {
    if (!clips.count(name)) {
        log::warn("Animator: no clip '" + name + "' on '" + (object() ? object()->name : std::string("?")) + "'");
        return;
    }
    auto it = states.find(name);
    // The clip gets a state of its own name, with speed 1 and stopAtEnd set. A state that already
    // exists keeps its own speed and stopAtEnd.
    if (it == states.end()) states[name] = AnimState{name, 1, true};
    else if (it->second.clip != name) {
        log::warn("Animator: state '" + name + "' plays another clip; playing the state");
    }
    enter(name);
}

// An empty condition list holds, which lets a transition depend on exitTime alone. An unknown
// parameter makes the whole test fail, even for IfNot or NotEqual.
bool Animator::conditionsHold(const AnimTransition& t) const {
    for (auto& c : t.when) {
        auto it = params.find(c.param);
        if (it == params.end()) return false;
        const AnimParam& p = it->second;
        // Comparisons are made in float, with triggers and bools counting as 1 or 0. If and IfNot
        // ignore v and read the flag b whatever the type.
        float v = p.type == ParamType::Int ? (float)p.i : p.type == ParamType::Float ? p.f : (p.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.op) {
            case CondOp::If: ok = p.b; break;
            case CondOp::IfNot: ok = !p.b; break;
            case CondOp::Greater: ok = v > c.value; break;
            case CondOp::Less: ok = v < c.value; break;
            case CondOp::Equals: ok = v == c.value; break;
            case CondOp::NotEqual: ok = v != c.value; break;
            case CondOp::GreaterEq: ok = v >= c.value; break;
            case CondOp::LessEq: ok = v <= c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Events whose time lies in (from, to] of state time (or [from, to] right after entering);
// a looping clip repeats its events once per pass.
void Animator::fireEvents(float from, float to, bool includeFrom) {
    const AnimClip* c = clipOf(current_);
    if (!c || c->events.empty() || !object()) return;
    // Events are collected before any is sent, because a handler may change the clip or state
    // being walked here.
    std::vector<MsgId> due;
    auto consider = [&](float tau, MsgId op) {
        if ((tau > from || (includeFrom && tau == from)) && tau <= to) due.push_back(op);
    };
    if (c->loop && c->length > 0) {
        // Covers each pass the step touches. With length 3, a step from 2.9 to 3.2 gives passes 0
        // and 1, so an event at 0.1 is tested at 0.1 and 3.1 and fires for the second. A step from
        // 0.5 to 7 fires an event at 1 three times, at 1, 4 and 7.
        long k0 = (long)std::floor(from / c->length), k1 = (long)std::floor(to / c->length);
        for (long k = k0; k <= k1; ++k)
            for (auto& e : c->events) consider(k * c->length + e.time, e.id);
    } else {
        // State time runs on past the end of a clip that does not loop, so events placed after its
        // length are left out here.
        for (auto& e : c->events)
            if (e.time <= std::max(c->length, 0.0f)) consider(e.time, e.id);
    }
    SceneObject* o = object();
    std::string state = current_;
    for (MsgId op : due) {
        if (destroyed() || current_ != state) break;  // an event may switch the state or end us
        o->send(op);
    }
}

void Animator::onCreate() {
    if (!begun_ && !startState.empty() && states.count(startState)) enter(startState);
}

void Animator::lateUpdate() { advance(engine().deltaTime()); }

void Animator::advance(float dt) {
    // Repeats the check from onCreate() for a start state that was filled in after creation.
    if (!begun_ && !startState.empty() && states.count(startState)) enter(startState);
    if (current_.empty()) return;
    // events at the very start of a state entered since the last pass
    if (entryPending_) {
        // Cleared before sending, so that a handler calling play() can set it again for the state
        // it enters.
        entryPending_ = false;
        fireEvents(0, 0, true);
        if (current_.empty() || destroyed()) return;
    }
    const std::string state = current_;
    // operator[] adds a default state if current_ names none, as a transition target might; it has
    // no clip and so writes nothing.
    const AnimState& st = states[current_];
    float prev = time_;
    time_ += dt * speed * st.speed;
    // A negative speed runs the clip backwards and stops at 0. The range passed to fireEvents() is
    // then reversed or empty, so no events fire.
    if (time_ < 0) time_ = 0;
    fireEvents(prev, time_, false);
    if (current_.empty() || destroyed()) return;
    bool stopAtEnd = st.stopAtEnd;

    // the pose first, so that a state left this frame ends exactly where its clip ends
    auto write = [this] {
        // Looks up the state at each call, so the same lambda can write the new state's pose after
        // a transition.
        const AnimClip* c = clipOf(current_);
        if (!c || !object()) return;
        // A loop wraps, so exactly at its length it shows the pose at 0; other clips hold their
        // last pose. time_ itself is left unwrapped for the event and exit time arithmetic.
        float t = time_;
        if (c->loop && c->length > 0) t = std::fmod(t, c->length);
        else t = std::min(t, c->length);
        c->apply(object(), t);
    };
    write();
    // The clip's own active track may also have just switched the object off, in which case
    // transitions wait until a later pass. After a switch by an event, write() has already posed
    // the new state at time 0.
    if (!object() || !object()->activeInHierarchy() || current_ != state) return;  // an event moved us on

    // one transition per pass: any-state ones first, then the current state's
    const AnimTransition* fire = nullptr;
    for (int pass = 0; pass < 2 && !fire; ++pass)
        for (auto& t : transitions) {
            bool fromAny = t.from.empty();
            if (pass == 0 ? !fromAny : (fromAny || t.from != current_)) continue;
            if (fromAny && t.to == current_ && !t.toSelf) continue;
            // Also applies to any-state transitions, measured on the current state. An exitTime of
            // 0.9 on a 2 s clip waits for 1.8 s of state time.
            if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            fire = &t;
            break;
        }
    if (fire) {
        // Only triggers named in the transition taken are used up; others stay set until needed or
        // reset. This comes before the new state's events, so a trigger set again by a handler is
        // kept.
        for (auto& c : fire->when) {
            auto it = params.find(c.param);
            if (it != params.end() && it->second.type == ParamType::Trigger) it->second.b = false;
        }
        enter(fire->to);
        // The start events are sent right here, and leaving the flag set would send them a second
        // time on the next pass.
        entryPending_ = false;
        fireEvents(0, 0, true);
        if (current_.empty() || destroyed()) return;
        // Poses the new state in the same frame, over whatever the old one wrote. Time left over
        // from the step is not carried across.
        write();
        return;
    }
    // a clip played by code lets go of the object once it is over
    if (stopAtEnd && !isPlaying()) {
        // The last pose has already been written and stays on the object. begun_ remains true, so
        // the next pass does not fall back to startState.
        current_.clear();
        time_ = 0;
    }
}

}  // namespace lk
