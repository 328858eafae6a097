#pragma once
// Animation: clips (keyed tracks of object properties, with events) and the state machine that
// plays them. Scene files describe both on the animated object:
//   "animator": { "params": {"count": "int"}, "start": "idle",
//                 "states": { "idle": {}, "walk": { "clip": "walk", "next": "idle" } },
//                 "on": { "goCamel": "walk" },
//                 "transitions": [ {"from": "walk", "to": "idle", "when": [["count", ">", 2]]} ] },
//   "clips": { "walk": { "length": 3, "loop": false, "x": [[0, -1], [3, -4]],
//                        "rope_end/active": [[0, 1]], "events": [[3, "onArrive"]] } }
// An enabled animator writes, every frame, each property its current state's clip animates; a
// disabled one writes nothing and keeps its place, so scripts that tween a property the
// animator owns disable it first.
#include <map>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

// How a track moves between two keys.
enum class Interp {
    Linear,  // straight line
    Flat,    // ease in and out, zero slope at every key (Hermite with flat tangents)
    Step     // holds each key's value until the next key
};

// One animatable value of an object.
enum class AnimProp {
    X, Y, Z,                     // local position
    RotX, RotY, RotZ,            // local Euler angles, degrees
    ScaleX, ScaleY, ScaleZ,      // local scale
    ColorR, ColorG, ColorB, ColorA,  // Sprite colour (else Text / TextMesh colour)
    Active,                      // object active flag (stepped)
    Drawn                        // Sprite drawn flag (stepped)
};

struct AnimKey {
    float time = 0;
    float value = 0;
};

struct AnimTrack {
    std::string target;  // child path relative to the animator's object; empty: the object itself
    AnimProp prop = AnimProp::X;
    Interp interp = Interp::Linear;
    std::vector<AnimKey> keys;  // sorted by time
    float sample(float t) const;
};

struct AnimEvent {
    float time = 0;
    std::string op;  // named message to the animator's object
    MsgId id = kNoMsg;  // its interned name, so firing sends without a lookup by text
};

class AnimClip {
public:
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time

    // Clips made by code: AnimClip::build(0.7f).key("x", 0, 1, Interp::Flat).key(...)
    static AnimClip build(float length, bool loop = false) {
        AnimClip c;
        c.length = length;
        c.loop = loop;
        return c;
    }
    // A key on a one-value property path ("x", "scale.y", "child/color.a", "active", ...).
    // Multi-value paths take key(path, t, Vec3) / key(path, t, Color). Throws
    // std::invalid_argument on an unknown property.
    AnimClip& key(const std::string& path, float time, float value, Interp interp = Interp::Linear);
    AnimClip& key(const std::string& path, float time, const Vec3& value, Interp interp = Interp::Linear);  // "pos", "scale", "rot"
    AnimClip& key(const std::string& path, float time, const Color& value, Interp interp = Interp::Linear);  // "color"
    AnimClip& event(float time, const std::string& op);
    // The track for target/property, created when missing.
    AnimTrack& track(const std::string& target, AnimProp prop, Interp interp = Interp::Linear);

    // Split "a/b/color.a" into target "a/b" and the property; false when the property is
    // unknown. Multi-value names ("pos", "scale", "rot", "color") give all their properties.
    static bool parsePath(const std::string& path, std::string& target, std::vector<AnimProp>& props);
    // Writes every track's value at time t (clamped to the clip) onto root and its children.
    void apply(SceneObject* root, float t) const;
};

enum class ParamType { Trigger, Bool, Int, Float };

struct AnimParam {
    ParamType type = ParamType::Trigger;
    bool b = false;  // trigger set / bool value
    int i = 0;
    float f = 0;
};

enum class CondOp { If, IfNot, Greater, Less, Equals, NotEqual, GreaterEq, LessEq };

struct AnimCondition {
    std::string param;
    CondOp op = CondOp::If;
    float value = 0;
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimCondition> when;  // all must hold
    float exitTime = -1;  // normalised time of the source state to wait for; < 0: none
    bool toSelf = true;   // an any-state transition may restart the state it leads to
};

struct AnimState {
    std::string clip;  // empty: writes nothing
    float speed = 1;
    bool stopAtEnd = false;  // states made by playClip: the animator goes idle when it ends
};

class Animator : public Component {
public:
    std::map<std::string, AnimParam> params;
    std::map<std::string, AnimState> states;
    std::vector<AnimTransition> transitions;  // checked in order, any-state ones first
    std::map<std::string, AnimClip> clips;
    std::string startState;
    float speed = 1;

    // --- parameters (unknown names log a warning and change nothing) ---
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;
    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;
    bool hasParam(const std::string& name) const { return params.count(name) > 0; }

    // --- states ---
    // Jump to a state from its start (its pose is written at this frame's animation pass).
    void play(const std::string& stateName);
    const std::string& currentState() const { return current_; }
    bool isInState(const std::string& name) const { return current_ == name; }
    // Seconds since the current state began / that divided by its clip's length (grows past 1
    // for a clip that does not loop; a state without a clip counts 1 s as its length).
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // The current state has a clip that is still running (looping clips always are).
    bool isPlaying() const;

    // --- clips made by code ---
    void addClip(const std::string& name, const AnimClip& clip);
    // Play a clip outside the state machine; a clip that does not loop leaves its last pose
    // and the animator then writes nothing until told otherwise.
    void playClip(const std::string& name);
    void playClip(const std::string& name, const AnimClip& clip) { addClip(name, clip); playClip(name); }

    // One animation step: transitions, time, events, pose. The frame runs it after scripts.
    void advance(float dt);

    void onCreate() override;
    void lateUpdate() override;

private:
    void enter(const std::string& state);
    bool conditionsHold(const AnimTransition& t) const;
    void fireEvents(float from, float to, bool includeFrom);
    const AnimClip* clipOf(const std::string& state) const;

    std::string current_;
    float time_ = 0;
    bool begun_ = false;         // the start state has been entered
    bool entryPending_ = false;  // events at time 0 of the current state are still due
public:
    bool loadCheckQueued = false;  // scene loading: the cross-reference check is scheduled
};

}  // namespace lk
