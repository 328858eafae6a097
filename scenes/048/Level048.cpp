#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The tomb: the mummy fades in the lamp's light and leaves a cobra behind, which the whip
// drives out; then the door opens.
class Level048Listener : public Component {
public:
    SceneObject* mummy = nullptr;
    SceneObject* hand1 = nullptr;
    SceneObject* hand2 = nullptr;
    SceneObject* cobra = nullptr;
    AudioSource* cobraAudio = nullptr;
    AudioSource* audioKnut = nullptr;

    void start() override;
    void mummyAudioPlay();
    void hideMummy();
    void disableMummy();
    void CobraAudioPlay();
    void removeCobra();
    void disableCobra();
    void KnutAudioPlay();
};

// The old gun on the wall: it only clicks, it is not loaded.
class Level048Gun : public Component {
public:
    void audioPlay();
};

// A piece the player lifts (moved by the scene's drag component) that drops back to the height
// it started at when let go.
class LightLevel048 : public Component {
public:
    Vec3 startPos{0, 0, 0};
    bool gravitation = true;
    bool isTouchid = false;

    void start() override;
    void OnTouchDown();
    void OnTouchUp();
    void goTooBottom();
    void audioPlay();
};

// --- Level048Listener ---

void Level048Listener::start() { mummyAudioPlay(); }

void Level048Listener::mummyAudioPlay() {
    if (!mummy->activeSelf()) return;
    level::play(mummy);
    invokeLater("mummyAudioPlay", (float)engine().random().range(3, 5));
}

void Level048Listener::hideMummy() {
    for (SceneObject* o : {mummy, hand1, hand2}) Tween::color(o, Color{0, 0, 0, 0}, 0.5f);
    level::play(object());
    invokeLater("disableMummy", 0.5f);
}

void Level048Listener::disableMummy() {
    mummy->setActive(false);
    cobra->setActive(true);
    CobraAudioPlay();
}

void Level048Listener::CobraAudioPlay() {
    cobraAudio->play();
    if (cobra->activeSelf()) invokeLater("CobraAudioPlay", (float)engine().random().range(2, 5));
}

void Level048Listener::removeCobra() {
    audioKnut->play();
    const Vec3 p = cobra->position();
    Tween::moveLocal(cobra, Vec3(-5, 1, p.z), 0.5f);
    cobraAudio->play();
    invokeLater("disableCobra", 0.5f);
}

void Level048Listener::disableCobra() {
    cobra->setActive(false);
    level::openExit();
}

void Level048Listener::KnutAudioPlay() { audioKnut->play(); }

// --- Level048Gun ---

void Level048Gun::audioPlay() { level::play(object()); }

// --- LightLevel048 ---

void LightLevel048::start() { startPos = object()->position(); }

void LightLevel048::OnTouchDown() {
    isTouchid = true;
    // held again: the drop waits for the next release, and one under way stops under the finger
    cancelInvoke("goTooBottom");
    Tween::cancel(object());
}

void LightLevel048::OnTouchUp() {
    isTouchid = false;
    if (!gravitation) return;
    // One drop, 2 s after the last release: an earlier release's timer would drop it early.
    cancelInvoke("goTooBottom");
    invokeLater("goTooBottom", 2.0f);
}

void LightLevel048::goTooBottom() {
    if (isTouchid) return;
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(p.x, startPos.y, startPos.z), 0.2f);
    invokeLater("audioPlay", 0.2f);
}

void LightLevel048::audioPlay() { level::play(object()); }

}  // namespace lk

using lk::Level048Gun;
using lk::Level048Listener;
using lk::LightLevel048;
LK_CLASS(Level048Listener, lk::Component);
LK_FIELDS(Level048Listener, mummy, hand1, hand2, cobra, cobraAudio, audioKnut);
LK_REQUIRED(Level048Listener, mummy, hand1, hand2, cobra, cobraAudio, audioKnut);
LK_OPS(Level048Listener, mummyAudioPlay, hideMummy, disableMummy, CobraAudioPlay, removeCobra, disableCobra, KnutAudioPlay);
LK_CLASS(Level048Gun, lk::Component);
LK_OPS(Level048Gun, audioPlay);
LK_CLASS(LightLevel048, lk::Component);
LK_FIELDS(LightLevel048, startPos, gravitation, isTouchid);
LK_OPS(LightLevel048, OnTouchDown, OnTouchUp, goTooBottom, audioPlay);
