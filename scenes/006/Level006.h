#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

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

}  // namespace lk
