#pragma once
#include <string>
#include "engine/core/Coroutine.h"
#include <type_traits>
#include "engine/core/Types.h"

namespace lk {

class SceneObject;
struct ClassInfo;
class Engine;
class Collider2D;
struct Collision2D;
struct Seq;

// Hooks a component class may override: the engine calls a hook only on the components whose
// class overrides it (ClassInfo::hooks).
enum Hook : unsigned {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookTriggerEnter = 1u << 3,
    HookTriggerStay = 1u << 4,
    HookTriggerExit = 1u << 5,
    HookCollisionEnter = 1u << 6,
    HookCollisionStay = 1u << 7,
    HookCollisionExit = 1u << 8,
    HookAll = (1u << 9) - 1,
};

// Base of every component. Lifecycle hooks are called by the engine:
//   onCreate  - when the object is first active (at load, or when first activated)
//   onEnable / onDisable - whenever the component becomes (in)active
//   start     - once, before the component's first frame
//   update / fixedUpdate / lateUpdate - per frame, per physics step, after delayed calls
//   onDestroy - when the component or its object is removed
class Component {
public:
    virtual ~Component() = default;

    SceneObject* object() const { return obj_; }
    SceneObject* gameObject() const { return obj_; }
    bool enabled() const { return enabled_; }
    bool destroyed() const { return destroyed_; }
    void setEnabled(bool on);
    // enabled and on an active object
    bool isActiveAndEnabled() const;
    const ClassInfo* cls() const;
    const std::string& className() const;
    // The Hook bits this component's class overrides (all of them for an unregistered class).
    unsigned hooks() const;

    // Delayed calls by operation name, in game time.
    void invokeLater(const std::string& op, float seconds);
    void invokeRepeating(const std::string& op, float delay, float rate);
    void cancelInvokes();
    void cancelInvoke(const std::string& op);
    bool isInvoking(const std::string& op) const;
    // Timed sequences (coroutines). They end with the component and stop when its object is
    // deactivated.
    void startSequence(Seq seq);
    void stopSequences();

    // Named message to this component's object.
    void send(const std::string& msg, const Arg& arg = {});
    void send(MsgId msg, const Arg& arg = {});

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    // Physics callbacks; delivered after each step, never inside the physics engine's step.
    virtual void onTriggerEnter(Collider2D*) {}
    virtual void onTriggerStay(Collider2D*) {}
    virtual void onTriggerExit(Collider2D*) {}
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onCollisionStay(const Collision2D&) {}
    virtual void onCollisionExit(const Collision2D&) {}
    // After a copy of the object was made: drop runtime handles copied from the original.
    virtual void onCopied() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* obj_ = nullptr;
    mutable const ClassInfo* cls_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // onCreate ran
    bool started_ = false;   // start ran
    bool live_ = false;      // onEnable ran and onDisable not since
    bool destroyed_ = false;
};

// The Hook bits class T overrides. A hook that cannot be named from here (hidden, overloaded)
// counts as overridden: calling an empty hook is harmless, skipping a real one is not.
template <class T> constexpr unsigned overriddenHooks() {
#define LK_HOOK_BIT(fn, bit, ...)                                                          \
    ([] {                                                                                   \
        if constexpr (requires { &T::fn; })                                                 \
            return std::is_same_v<decltype(&T::fn), void (Component::*)(__VA_ARGS__)> ? 0u : (bit); \
        else                                                                                \
            return (unsigned)(bit);                                                         \
    }())
    return LK_HOOK_BIT(update, HookUpdate) | LK_HOOK_BIT(fixedUpdate, HookFixedUpdate) |
           LK_HOOK_BIT(lateUpdate, HookLateUpdate) |
           LK_HOOK_BIT(onTriggerEnter, HookTriggerEnter, Collider2D*) |
           LK_HOOK_BIT(onTriggerStay, HookTriggerStay, Collider2D*) |
           LK_HOOK_BIT(onTriggerExit, HookTriggerExit, Collider2D*) |
           LK_HOOK_BIT(onCollisionEnter, HookCollisionEnter, const Collision2D&) |
           LK_HOOK_BIT(onCollisionStay, HookCollisionStay, const Collision2D&) |
           LK_HOOK_BIT(onCollisionExit, HookCollisionExit, const Collision2D&);
#undef LK_HOOK_BIT
}

}  // namespace lk
