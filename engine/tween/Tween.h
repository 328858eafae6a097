#pragma once
// Tweens: one value of an object (local position, local Euler rotation, local scale, colour)
// moved from its current value to a target over a time, in game time.
//   Tween::moveLocal(obj, {0, 2, 0}, 0.5f);
//   Tween::color(obj, {1, 1, 1, 0}, 1.0f, {.delay = 0.2f, .ease = Ease::OutQuad,
//                                          .onComplete = [this] { hide(); }});
// A new tween of the same kind on the same object replaces the running one (colour and alpha
// are one kind). A 0 s tween without delay sets the value at once. A finished tween lands
// exactly on its target. Tweens of a destroyed object end silently.
// The reusable scene components (TweenPosition, TweenRotation, TweenScale, TweenColor) are in
// engine/tween/Tweener.h.
#include <cstdint>
#include <functional>
#include "engine/core/Types.h"

namespace lk {

class SceneObject;
class Component;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutSine };
float applyEase(Ease e, float t);  // t in [0, 1]; 0 -> 0 and 1 -> 1 exactly

enum class TweenKind { Position, Rotation, Scale, Color, Value };

struct TweenOpts {
    float delay = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete{};  // after landing on the target; not when replaced or cancelled
    int loops = 1;          // passes; 0 or less: forever
    bool pingPong = false;  // every second pass runs back to the start value
    bool ignoreTimeScale = false;
    // The tween ends silently with this component (for value tweens whose callbacks use it).
    Component* owner = nullptr;
};

using TweenId = std::uint64_t;  // 0: no tween (finished at once, or nothing to do)

class Tween {
public:
    static TweenId moveLocal(SceneObject* o, const Vec3& to, float seconds, TweenOpts opts = {});
    // Euler angles in degrees, interpolated as numbers: 0 to 359 is nearly a full turn.
    static TweenId rotateLocal(SceneObject* o, const Vec3& toEulerDegrees, float seconds, TweenOpts opts = {});
    static TweenId scaleLocal(SceneObject* o, const Vec3& to, float seconds, TweenOpts opts = {});
    // Sprite colour, and the Text / TextMesh colour where the object has one.
    static TweenId color(SceneObject* o, const Color& to, float seconds, TweenOpts opts = {});
    static TweenId alpha(SceneObject* o, float to, float seconds, TweenOpts opts = {});
    // Any number; onUpdate gets each new value (the last one is exactly `to`).
    static TweenId value(float from, float to, float seconds, std::function<void(float)> onUpdate, TweenOpts opts = {});

    static void cancel(TweenId id);
    static void cancel(SceneObject* o);                  // every tween of the object
    static void cancel(SceneObject* o, TweenKind kind);
    static bool isRunning(TweenId id);
    static bool isTweening(SceneObject* o);
    static bool isTweening(SceneObject* o, TweenKind kind);
    static int count();  // running tweens (tests, debug views)
    static void clearAll();
};

}  // namespace lk
