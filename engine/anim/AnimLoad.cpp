// Scene-file side of the animator: the "animator" and "clips" shorthands, their readers and
// the checks that need the whole object tree (children named by tracks, event operations).
#include <algorithm>
#include <set>
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace lk {
namespace {

// Builds the list of accepted keys for onlyKeys' error text: {"keys", "interp"} gives "keys,
// interp", with no separator ahead of the first.
std::string joinKeys(std::initializer_list<const char*> ks) {
    std::string s;
    for (auto* k : ks) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Rejects misspelt keys instead of dropping them silently. The caller must already know that o is
// an object, since the loop reads it.key(). Keys starting with '@' pass without being looked at,
// and readClips skips them in the same way.
void onlyKeys(const json& o, std::initializer_list<const char*> ks, const std::string& what, FieldCtx& ctx) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key()[0] == '@') continue;
        bool ok = false;
        for (auto* k : ks) ok = ok || it.key() == k;
        if (!ok) ctx.fail(what + ": unknown key '" + it.key() + "' (known: " + joinKeys(ks) + ")");
    }
}

// Booleans are tested first and become 1 or 0, so an on/off track such as active can be keyed [[0,
// true], [1, false]] and ends up holding 1 then 0. Times, speeds and comparison values come
// through here too and accept the same form.
float number(const json& v, const std::string& what, FieldCtx& ctx) {
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (!v.is_number()) ctx.fail(what + ": expected a number");
    return readFloat(v, ctx);
}

// A value that is not a string turns into "" and so reaches the same error as an unknown name.
// "smooth" is a second spelling of flat.
Interp interpOf(const json& v, const std::string& what, FieldCtx& ctx) {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (s == "linear") return Interp::Linear;
    if (s == "flat" || s == "smooth") return Interp::Flat;
    if (s == "step") return Interp::Step;
    ctx.fail(what + ": \"interp\" is one of linear, flat, step");
    return Interp::Linear;
}

// "x": [[t, v], ...] or {"interp": "flat", "keys": [[t, v], ...]}
void readTrack(AnimClip& clip, const std::string& clipName, const std::string& path, const json& trackDef, FieldCtx& ctx) {
    // Names the clip and the property in the error messages below, so a bad key can be found in a
    // large scene file.
    std::string what = "clip '" + clipName + "', " + path;
    std::string target;
    // One path can stand for several properties. Their number decides below how a key's value is
    // read: one is a plain number, four a colour, and the rest are vectors such as pos, rot and
    // scale.
    std::vector<AnimProp> props;
    if (!AnimClip::parsePath(path, target, props))
        ctx.fail("clip '" + clipName + "': unknown property '" + path +
                 "' (a property is x, y, z, pos, rot, rot.x, rot.y, rot.z, scale, scale.x, scale.y, scale.z, color, "
                 "color.r, color.g, color.b, color.a, active or drawn, after an optional child path)");
    Interp interp = Interp::Linear;
    // Starts out pointing at the bare list form; the object form moves it to the inner "keys".
    // Both then share the loop below, and the list is not copied.
    const json* keys = &trackDef;
    if (trackDef.is_object()) {
        onlyKeys(trackDef, {"keys", "interp"}, what, ctx);
        if (trackDef.contains("interp")) interp = interpOf(trackDef["interp"], what, ctx);
        if (!trackDef.contains("keys")) ctx.fail(what + ": needs \"keys\"");
        keys = &trackDef["keys"];
    }
    if (!keys->is_array() || keys->empty()) ctx.fail(what + ": expected a list of keys [[time, value], ...]");
    // Keys may come in any time order in the file.
    for (auto& k : *keys) {
        if (!k.is_array() || k.size() != 2) ctx.fail(what + ": a key is [time, value]");
        float t = number(k[0], what, ctx);
        if (t < 0) ctx.fail(what + ": key times start at 0");
        const json& v = k[1];
        if (props.size() == 1) {
            clip.key(path, t, number(v, what, ctx), interp);
        } else if (props.size() == 4) {
            clip.key(path, t, parseColor(v, ctx), interp);
        } else if (v.is_number()) {
            // One number is enough for rot and scale but would leave a position ambiguous, so pos
            // has to spell out its components.
            if (props[0] == AnimProp::X) ctx.fail(what + ": a position key is [x, y] or [x, y, z]");
            clip.key(path, t, readFloat(v, ctx), interp);  // rot: about z; scale: x and y
        } else {
            if (!v.is_array() || v.size() < 2 || v.size() > 3) ctx.fail(what + ": expected [x, y] or [x, y, z]");
            // Runs over the components given, not over props: a pos key [3, 4] adds a key to the x
            // track and one to the y track, and adds none for z.
            for (size_t i = 0; i < v.size(); ++i) {
                AnimProp p = props[i];
                // Two numbers do not say which rotation axes are meant. The test gives the same
                // answer on every pass, so it fails at i = 0, before this key has touched a track.
                if (props[0] == AnimProp::RotX && v.size() == 2) ctx.fail(what + ": a rotation key is a number (about z) or [x, y, z]");
                AnimTrack& tr = clip.track(target, p, interp);
                float val = number(v[i], what, ctx);
                // Keeps the keys sorted by time. With keys at 0 and 2, a new one at 1 goes between
                // them; a second key at 2 goes after the first, so equal times stay in file order.
                auto at = std::upper_bound(tr.keys.begin(), tr.keys.end(), t, [](float x, const AnimKey& kk) { return x < kk.time; });
                tr.keys.insert(at, AnimKey{t, val});
            }
            // These keys went into the tracks directly rather than through clip.key, so the clip
            // is stretched here to reach them.
            clip.length = std::max(clip.length, t);
        }
    }
}

// Adds to a.clips by name: a clip of the same name is replaced, the others stay. Operation names
// and child paths are taken as written here, since checking them needs the finished object tree;
// queueCheck does that.
void readClips(Animator& a, const json& v, FieldCtx& ctx) {
    if (!v.is_object()) ctx.fail("expected { \"clipName\": { \"length\": ..., \"x\": [[0, 1], ...] } }");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& name = it.key();
        const json& c = *it;
        if (!c.is_object()) ctx.fail("clip '" + name + "': expected an object of tracks");
        AnimClip clip;
        // "length" may be met before or after the tracks, and reading tracks stretches
        // clip.length. The explicit value therefore waits in a local until the loop is done.
        bool haveLength = false;
        float length = 0;
        for (auto f = c.begin(); f != c.end(); ++f) {
            const std::string& k = f.key();
            if (k[0] == '@') continue;
            if (k == "length") {
                length = number(*f, "clip '" + name + "', length", ctx);
                if (length < 0) ctx.fail("clip '" + name + "': length must not be negative");
                haveLength = true;
            } else if (k == "loop") {
                if (!f->is_boolean()) ctx.fail("clip '" + name + "', loop: expected true or false");
                clip.loop = f->get<bool>();
            } else if (k == "events") {
                if (!f->is_array()) ctx.fail("clip '" + name + "', events: expected [[time, \"operation\"], ...]");
                for (auto& e : *f) {
                    if (!e.is_array() || e.size() != 2 || !e[1].is_string())
                        ctx.fail("clip '" + name + "', events: an event is [time, \"operation\"]");
                    float t = number(e[0], "clip '" + name + "', events", ctx);
                    if (t < 0) ctx.fail("clip '" + name + "', events: event times start at 0");
                    clip.event(t, e[1].get<std::string>());
                }
            } else {
                readTrack(clip, name, k, *f, ctx);
            }
        }
        // Without "length" the clip reaches its last key or event: keys up to 1 and an event at
        // 1.5 give 1.5. With "length": 0.8 the events count as 0 here and the next line sets 0.8,
        // even though keys lie beyond it.
        for (auto& e : clip.events) clip.length = std::max(clip.length, haveLength ? 0.0f : e.time);
        if (haveLength) clip.length = length;
        a.clips[name] = std::move(clip);
    }
}

// Turns one "when" entry, or one key of "on", into a condition appended to t. It can add to
// a.params, so the declared parameters have to be in place before the first call; otherwise a bool
// would be taken for an undeclared trigger.
void readCondition(Animator& a, AnimTransition& t, const json& w, const std::string& what, FieldCtx& ctx) {
    AnimCondition c;
    if (w.is_string()) {
        std::string n = w.get<std::string>();
        // "!grounded" becomes parameter grounded with IfNot, while "grounded" gives If. A lone "!"
        // leaves an empty name and is rejected.
        bool negate = !n.empty() && n[0] == '!';
        if (negate) n = n.substr(1);
        if (n.empty()) ctx.fail(what + ": empty parameter name");
        auto it = a.params.find(n);
        if (it == a.params.end()) {
            if (negate) ctx.fail(what + ": '!" + n + "' needs a bool parameter '" + n + "' in \"params\"");
            // The new trigger stays in a.params, so later conditions see it as declared: using
            // "hit" here and then ["hit", ">", 1] fails as a comparison on a trigger.
            a.params[n] = AnimParam{ParamType::Trigger};  // a bare name is a trigger
        } else if (it->second.type == ParamType::Int || it->second.type == ParamType::Float) {
            ctx.fail(what + ": '" + n + "' is a number; compare it, e.g. [\"" + n + "\", \">\", 2]");
        } else if (negate && it->second.type == ParamType::Trigger) {
            ctx.fail(what + ": a trigger cannot be negated ('!" + n + "')");
        }
        c.param = n;
        c.op = negate ? CondOp::IfNot : CondOp::If;
    } else if (w.is_array() && w.size() == 3 && w[0].is_string() && w[1].is_string()) {
        c.param = w[0].get<std::string>();
        auto it = a.params.find(c.param);
        // The next line reads it->second, so this code depends on ctx.fail not returning.
        if (it == a.params.end()) ctx.fail(what + ": unknown parameter '" + c.param + "' (declare it in \"params\")");
        if (it->second.type == ParamType::Trigger) ctx.fail(what + ": trigger '" + c.param + "' cannot be compared");
        static const std::vector<std::pair<std::string, CondOp>> ops{
            {">", CondOp::Greater}, {"<", CondOp::Less}, {"==", CondOp::Equals}, {"!=", CondOp::NotEqual},
            {">=", CondOp::GreaterEq}, {"<=", CondOp::LessEq}};
        std::string o = w[1].get<std::string>();
        auto op = std::find_if(ops.begin(), ops.end(), [&](auto& p) { return p.first == o; });
        if (op == ops.end()) ctx.fail(what + ": unknown comparison '" + o + "' (one of >, <, ==, !=, >=, <=)");
        c.op = op->second;
        // Bool parameters may be compared as well, because number() turns true into 1:
        // ["grounded", "==", true] stores Equals with value 1.
        c.value = number(w[2], what, ctx);
    } else {
        ctx.fail(what + ": a condition is \"trigger\", \"boolParam\", \"!boolParam\" or [\"param\", \">\", value]");
    }
    t.when.push_back(c);
}

// The order of the sections matters: params before conditions are read, and states before anything
// that names one. needState and readCondition look up what the earlier sections stored in the
// animator.
void readMachine(Animator& a, const json& v, FieldCtx& ctx) {
    if (!v.is_object()) ctx.fail("expected { \"states\": {...}, ... }");
    onlyKeys(v, {"params", "states", "start", "on", "transitions", "speed"}, "animator", ctx);
    if (v.contains("params")) {
        const json& ps = v["params"];
        if (!ps.is_object()) ctx.fail("params: expected { \"name\": \"int\" | \"bool\" | \"float\" | \"trigger\" }");
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            std::string ty = it->is_string() ? it->get<std::string>() : "";
            AnimParam p;
            if (ty == "int") p.type = ParamType::Int;
            else if (ty == "bool") p.type = ParamType::Bool;
            else if (ty == "float") p.type = ParamType::Float;
            else if (ty == "trigger") p.type = ParamType::Trigger;
            else ctx.fail("params: '" + it.key() + "' must be \"int\", \"bool\", \"float\" or \"trigger\"");
            a.params[it.key()] = p;
        }
    }
    if (!v.contains("states") || !v["states"].is_object() || v["states"].empty())
        ctx.fail("animator: needs \"states\": { \"name\": { \"clip\": ... }, ... }");
    const json& ss = v["states"];
    // A state's "next" may name a state that comes later in the loop, so the pairs wait here until
    // the states are complete.
    std::vector<std::pair<std::string, std::string>> nexts;
    for (auto it = ss.begin(); it != ss.end(); ++it) {
        AnimState st;
        std::string what = "state '" + it.key() + "'";
        // "run": "runClip" is short for { "clip": "runClip" }. An empty object is accepted too and
        // gives a state without a clip, which queueCheck lets pass.
        if (it->is_string()) st.clip = it->get<std::string>();
        else if (it->is_object()) {
            onlyKeys(*it, {"clip", "next", "speed"}, what, ctx);
            if (it->contains("clip")) {
                if (!(*it)["clip"].is_string()) ctx.fail(what + ": clip: expected a clip name");
                st.clip = (*it)["clip"].get<std::string>();
            }
            if (it->contains("speed")) st.speed = number((*it)["speed"], what + ", speed", ctx);
            if (it->contains("next")) {
                if (!(*it)["next"].is_string()) ctx.fail(what + ": next: expected a state name");
                nexts.push_back({it.key(), (*it)["next"].get<std::string>()});
            }
        } else ctx.fail(what + ": expected {} or { \"clip\": ..., \"next\": ... }");
        a.states[it.key()] = st;
    }
    auto needState = [&](const std::string& s, const std::string& what) {
        if (!a.states.count(s)) {
            std::string known;
            for (auto& [n, st] : a.states) known += (known.empty() ? "" : ", ") + n;
            ctx.fail(what + ": unknown state '" + s + "' (states: " + known + ")");
        }
    };
    // The first state is the one named by "start", else one called "idle", else the sole state
    // there is. With several states and neither hint the load fails rather than picking one.
    if (v.contains("start")) {
        if (!v["start"].is_string()) ctx.fail("start: expected a state name");
        a.startState = v["start"].get<std::string>();
        needState(a.startState, "start");
    } else if (a.states.count("idle")) {
        a.startState = "idle";
    } else if (a.states.size() == 1) {
        a.startState = a.states.begin()->first;
    } else {
        ctx.fail("animator: name the first state with \"start\"");
    }
    if (v.contains("speed")) a.speed = number(v["speed"], "animator, speed", ctx);
    if (v.contains("on")) {
        const json& on = v["on"];
        if (!on.is_object()) ctx.fail("on: expected { \"trigger\": \"state\" }");
        for (auto it = on.begin(); it != on.end(); ++it) {
            if (!it->is_string()) ctx.fail("on: '" + it.key() + "' must name a state");
            needState(it->get<std::string>(), "on '" + it.key() + "'");
            AnimTransition t;
            t.to = it->get<std::string>();
            // The key goes through the same parser as a "when" string, so an undeclared name
            // becomes a trigger and "!flag" works for a bool. t.from stays empty, which stands for
            // any state.
            readCondition(a, t, json(it.key()), "on '" + it.key() + "'", ctx);
            a.transitions.push_back(t);
        }
    }
    // Pushed after "on" and before "transitions", which settles their rank. With "on" hit, a next
    // attack to idle, and listed attack to run and any to die, the final partition gives hit, die,
    // attack to idle, attack to run.
    for (auto& [from, to] : nexts) {
        needState(to, "state '" + from + "', next");
        AnimTransition t;
        t.from = from;
        t.to = to;
        t.exitTime = 1;
        t.toSelf = false;
        a.transitions.push_back(t);
    }
    if (v.contains("transitions")) {
        const json& ts = v["transitions"];
        if (!ts.is_array()) ctx.fail("transitions: expected a list");
        int n = 0;
        for (auto& tj : ts) {
            std::string what = "transitions[" + std::to_string(n++) + "]";
            if (!tj.is_object()) ctx.fail(what + ": expected { \"from\", \"to\", \"when\" }");
            onlyKeys(tj, {"from", "to", "when", "exitTime", "self"}, what, ctx);
            AnimTransition t;
            if (!tj.contains("to") || !tj["to"].is_string()) ctx.fail(what + ": needs \"to\": a state");
            t.to = tj["to"].get<std::string>();
            needState(t.to, what);
            // A missing "from" means any state. A value of another type also falls back to "any"
            // for a moment, but the next line rejects it.
            std::string from = tj.contains("from") && tj["from"].is_string() ? tj["from"].get<std::string>() : "any";
            if (tj.contains("from") && !tj["from"].is_string()) ctx.fail(what + ": from: expected a state or \"any\"");
            // "any" is stored as an empty from, which the partition at the end looks for. A state
            // that is itself called "any" cannot be selected here.
            if (from != "any") { needState(from, what); t.from = from; }
            if (tj.contains("exitTime")) t.exitTime = number(tj["exitTime"], what + ", exitTime", ctx);
            if (tj.contains("when")) {
                // A list is a list of conditions, so a single comparison needs two pairs of
                // brackets: [["speed", ">", 2]]. Written as ["speed", ">", 2] with speed a float,
                // the first element is read as a condition of its own and fails as a number.
                const json& w = tj["when"];
                if (w.is_string()) readCondition(a, t, w, what, ctx);
                else if (w.is_array()) for (auto& c : w) readCondition(a, t, c, what, ctx);
                else ctx.fail(what + ": when: expected a list of conditions");
            }
            // A negative exitTime counts as not given, and an empty "when" list as no condition.
            // Such a transition would have nothing to wait for.
            if (t.when.empty() && t.exitTime < 0) ctx.fail(what + ": needs \"when\" or \"exitTime\"");
            bool hasTrigger = false;
            // Indexing a.params adds no entry here: readCondition has either found the parameter
            // or created it as a trigger.
            for (auto& c : t.when) hasTrigger = hasTrigger || a.params[c.param].type == ParamType::Trigger;
            t.toSelf = hasTrigger;  // a standing condition from any state would restart it every frame
            if (tj.contains("self")) {
                if (!tj["self"].is_boolean()) ctx.fail(what + ": self: expected true or false");
                t.toSelf = tj["self"].get<bool>();
            }
            a.transitions.push_back(t);
        }
    }
    // any-state transitions are checked first; keep the rest in file order
    std::stable_partition(a.transitions.begin(), a.transitions.end(), [](const AnimTransition& t) { return t.from.empty(); });
}

// After the whole file is built: clips named by states exist, children named by tracks exist,
// event operations exist on the object's components.
void queueCheck(Animator& a, FieldCtx& ctx) {
    // Both the "machine" and the "clips" field ask for the check, and the flag keeps it to one per
    // load. An animator without an object has no path, children or components to check against, so
    // nothing is queued for it.
    if (a.loadCheckQueued || !a.object()) return;
    a.loadCheckQueued = true;
    // The callback holds plain pointers, so the animator and the context must both still exist
    // when the deferred check runs.
    Animator* ap = &a;
    FieldCtx* c = &ctx;
    ctx.deferObject(json(a.object()->path()), [ap, c](SceneObject*) {
        // Cleared before the checks, so a failure in one of them does not stop a later load from
        // queueing a new check.
        ap->loadCheckQueued = false;
        Animator& a = *ap;
        SceneObject* o = a.object();
        // This waits for the deferred pass because "machine" and "clips" are separate fields, and
        // the states may be read before the clips they name.
        for (auto& [name, st] : a.states)
            if (!st.clip.empty() && !a.clips.count(st.clip))
                c->fail("state '" + name + "': no clip '" + st.clip + "' in \"clips\"");
        for (auto& [name, clip] : a.clips) {
            // An empty target means the animator's own object, so there is no child to look up.
            for (auto& tr : clip.tracks)
                if (!tr.target.empty() && !o->findChild(tr.target))
                    c->fail("clip '" + name + "': '" + o->name + "' has no child '" + tr.target + "'");
            for (auto& e : clip.events) {
                bool found = false;
                // Looks at the components of the animator's own object, not at those of its
                // children; one component with the operation is enough.
                for (auto& comp : o->components())
                    if (comp->cls() && comp->cls()->op(e.op)) found = true;
                if (!found)
                    c->fail("clip '" + name + "': event '" + e.op + "': no component of '" + o->name +
                            "' has that operation");
            }
        }
    });
}

}  // namespace
}  // namespace lk

using lk::Animator;
LK_CLASS(Animator, lk::Component);
LK_CUSTOM_FIELD(Animator, "machine", [](lk::Animator& a, const lk::json& v, lk::FieldCtx& ctx) {
        lk::readMachine(a, v, ctx);
        lk::queueCheck(a, ctx);
    });
LK_CUSTOM_FIELD(Animator, "clips", [](lk::Animator& a, const lk::json& v, lk::FieldCtx& ctx) {
        lk::readClips(a, v, ctx);
        lk::queueCheck(a, ctx);
    });
// "speed" inside the machine writes this same member, so when both are given the one read last
// wins.
LK_FIELDS(Animator, speed);
// Goes through setEnabled rather than writing a member directly.
LK_CUSTOM_FIELD(Animator, "enabled", [](lk::Animator& a, const lk::json& v, lk::FieldCtx& ctx) {
        bool on = true;
        on = lk::readBool(v, ctx);
        a.setEnabled(on);
    });
LK_OPS(Animator, setTrigger);
// A second spelling for the same method, so clip events can use either name.
LK_OP_AS(Animator, "SetTrigger", setTrigger);
LK_OPS(Animator, resetTrigger, play);
// The cast picks the playClip overload that takes just a name.
LK_OP_CAST(Animator, "playClip", void (lk::Animator::*)(const std::string&), playClip);

// "animator": {...} expands to an Animator component with { "machine": {...} }. The inner braces
// matter: a pair that starts with a string makes the JSON value an object, not an array.
static lk::ShorthandRegistrar lk_animator_shorthand("animator", [](const lk::json& v) {
    return std::make_pair(std::string("Animator"), lk::json{{"machine", v}});
});
// Names the same component type as the shorthand above but fills its "clips" field, so "clips": {
// "blink": {...} } becomes { "clips": { "blink": {...} } } on an Animator.
static lk::ShorthandRegistrar lk_clips_shorthand("clips", [](const lk::json& v) {
    return std::make_pair(std::string("Animator"), lk::json{{"clips", v}});
});
