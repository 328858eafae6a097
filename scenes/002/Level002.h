#pragma once
#include "engine/core/Component.h"

namespace lk {

class AudioSource;

// Colouring the key in opens the door.
class Level002 : public Component {
public:
    SceneObject* keyListener = nullptr;
    void setColorKey();
};

// A drag sound that plays at most once per repeatTime while the finger moves.
class MovingSound002 : public Component {
public:
    bool isDragingSound = false;
    AudioSource* audioSource = nullptr;
    float repeatTime = 0.3f;

    void OnTouchDrag();
    void OnTouchUp();
    void resetIsDragingSound();
};

}  // namespace lk
