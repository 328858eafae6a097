#pragma once
// Tween components placed in scenes (or added by code): a value between `from` and `to`,
// driven by a factor 0..1 that runs forwards (towards `to`) or backwards (towards `from`) from
// wherever it is now. The component's enabled flag is its running flag: enabling it plays, a
// finished one-shot tween disables itself and calls `onFinished`.
//   "components": { "TweenColor": { "from": [1,1,1,1], "to": [1,1,1,0], "duration": 1,
//                                    "enabled": false, "onFinished": ["egg:Egg.remove"] } }
// Runs in game time unless ignoreTimeScale (set it on menus that pause the game).
#include <functional>
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace lk {

enum class TweenStyle { Once, Loop, PingPong };

class Tweener : public Component {
public:
    float duration = 1;
    float delay = 0;          // before each play
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;
    bool playOnStart = true;  // false: waits for a Play operation
    bool ignoreTimeScale = false;
    CallbackList onFinished;
    std::function<void()> onFinishedFn;  // for code; not copied with the object

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction (`from` going forwards), written at once.
    void ResetToBeginning();
    // Plays the other way: reverses a running tween, or heads for the far end of a resting one.
    void Toggle();

    float factor() const { return factor_; }
    void setFactor(float f);  // jumps there and writes the value
    bool forward() const { return dir_ > 0; }
    bool isPlaying() const { return enabled(); }

    void start() override;
    void lateUpdate() override;
    void onCopied() override { onFinishedFn = nullptr; }

protected:
    virtual void apply(float t) = 0;  // t: eased factor (0 = from, 1 = to; may overshoot)

private:
    void finish();
    float factor_ = 0;
    float dir_ = 1;
    float delayLeft_ = 0;
    bool told_ = false;  // a Play operation came before the first frame
};

class TweenPosition : public Tweener {
public:
    Vec3 from{0, 0, 0}, to{0, 0, 0};  // local positions
    // Adds (or reuses) the component and plays it from the current local position to `to`.
    static TweenPosition* begin(SceneObject* o, float duration, const Vec3& to);
protected:
    void apply(float t) override;
};

class TweenRotation : public Tweener {
public:
    Vec3 from{0, 0, 0}, to{0, 0, 0};  // local Euler angles in degrees, interpolated as numbers
    static TweenRotation* begin(SceneObject* o, float duration, const Vec3& to);
protected:
    void apply(float t) override;
};

class TweenScale : public Tweener {
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};
    static TweenScale* begin(SceneObject* o, float duration, const Vec3& to);
protected:
    void apply(float t) override;
};

// Sprite colour (and Text / TextMesh colour where present).
class TweenColor : public Tweener {
public:
    Color from{1, 1, 1, 1}, to{1, 1, 1, 1};
    static TweenColor* begin(SceneObject* o, float duration, const Color& to);
protected:
    void apply(float t) override;
};

}  // namespace lk
