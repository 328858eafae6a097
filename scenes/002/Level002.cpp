/*
 * Two separate components: one recolours the key and opens the exit, the other limits how often a
 * drag makes its sound. The limit is a flag that the drag sets and that a timer or lifting the
 * finger clears.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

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

void Level002::setColorKey() {
    // Only the recolouring depends on a Sprite being there; the exit opens either way.
    if (Sprite* s = keyListener->get<Sprite>()) s->color = Color{1, 1, 1, 1};
    level::openExit(0.5f);
}

void MovingSound002::OnTouchDrag() {
    // Drags are dropped while the flag is up: with repeatTime 0.3, one at 0.1 s after the sound
    // stays silent.
    if (isDragingSound) return;
    isDragingSound = true;
    audioSource->play();
    invokeLater("resetIsDragingSound", repeatTime);
}

void MovingSound002::OnTouchUp() { isDragingSound = false; }
void MovingSound002::resetIsDragingSound() { isDragingSound = false; }

}  // namespace lk

using lk::Level002;
using lk::MovingSound002;
LK_CLASS(Level002, lk::Component);
LK_FIELDS(Level002, keyListener);
LK_REQUIRED(Level002, keyListener);
LK_OPS(Level002, setColorKey);
LK_CLASS(MovingSound002, lk::Component);
LK_FIELDS(MovingSound002, isDragingSound, audioSource, repeatTime);
LK_REQUIRED(MovingSound002, audioSource);
LK_OPS(MovingSound002, OnTouchDrag, OnTouchUp, resetIsDragingSound);
