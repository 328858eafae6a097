// Nine lamps on the wall; the scene's taps light them one by one, and the girl walking past
// puts them all out again when she is touched.
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level077Controller : public Component {
public:
    std::vector<SceneObject*> arrRound;  // the nine lamps, 0 to 8
    AudioSource* cryAudio = nullptr;

    void round0Activate() { activate(0); }
    void round1Activate() { activate(1); }
    void round2Activate() { activate(2); }
    void round3Activate() { activate(3); }
    void round4Activate() { activate(4); }
    void round5Activate() { activate(5); }
    void round6ctivate() { activate(6); }
    void round7Activate() { activate(7); }
    void round8Activate() { activate(8); }
    void CheckFinish();
    void gerlKill();

private:
    void activate(size_t i);
};

void Level077Controller::activate(size_t i) {
    if (i >= arrRound.size() || !arrRound[i]) return;
    SceneObject* lamp = arrRound[i];
    lamp->setLocalScale(Vec3(0.8f, 0.8f, 0.8f));
    if (auto* s = lamp->get<Sprite>()) s->color = Color{1, 1, 1, 1};
    CheckFinish();
}

void Level077Controller::CheckFinish() {
    level::play(object());
    // a lamp still at its resting scale is unlit
    for (SceneObject* lamp : arrRound)
        if (lamp && lamp->localScale().x == 1.0f) return;
    level::openExit(0.5f);
    Tween::moveLocal(object(), Vec3(0, 5, 0), 0.6f);
}

void Level077Controller::gerlKill() {
    if (cryAudio) cryAudio->play();
    for (SceneObject* lamp : arrRound) {
        if (!lamp) continue;
        lamp->setLocalScale(Vec3(1, 1, 1));
        if (auto* s = lamp->get<Sprite>()) s->color = Color{1, 1, 1, 0.4f};
    }
}

}  // namespace lk

using lk::Level077Controller;
LK_CLASS(Level077Controller, lk::Component);
LK_FIELDS(Level077Controller, arrRound, cryAudio);
LK_REQUIRED(Level077Controller, cryAudio);
LK_OPS(Level077Controller, round0Activate, round1Activate, round2Activate, round3Activate, round4Activate,
       round5Activate, round6ctivate, round7Activate, round8Activate, CheckFinish, gerlKill);
