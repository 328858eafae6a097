#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The cuckoo clock: a tap sets off the cuckoo and seven calls, half a second apart. Taps during
// the run are ignored; the next run can start once the last call has stopped the sound.
class Level055Controller : public Component {
public:
    AudioSource* audioMagik = nullptr;
    int step = 0;

    void OnTouchDown();
    void audioPlay();
};

void Level055Controller::OnTouchDown() {
    if (step != 0) return;
    if (auto* a = object()->get<Animator>()) a->setTrigger("go");
    audioPlay();
}

void Level055Controller::audioPlay() {
    if (step > 6) {
        step = 0;
        audioMagik->stop();
        return;
    }
    ++step;
    audioMagik->play();
    invokeLater("audioPlay", 0.5f);
}

}  // namespace lk

using lk::Level055Controller;
LK_CLASS(Level055Controller, lk::Component);
LK_FIELDS(Level055Controller, audioMagik, step);
LK_REQUIRED(Level055Controller, audioMagik);
LK_OPS(Level055Controller, OnTouchDown, audioPlay);
