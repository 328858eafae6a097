#include <cmath>
#include <vector>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level051Obj;

// The picture cut into tiles: when every tile stands upright the picture is whole and the door
// opens.
class Level051Listener : public Component {
public:
    std::vector<Level051Obj*> arrObj;
    AudioSource* magicAudio = nullptr;

    void checkFinish();
    void Finish();

private:
    bool finished_ = false;
};

// One tile; its animator turns it a quarter turn on each "go".
class Level051Obj : public Component {
public:
    int currentRiotation = 0;
    Level051Listener* controller = nullptr;

    void start() override;
    void OnTouchDown();
    void checkFinis();
};

namespace {

// The turn clips land on whole quarter turns, but a full turn (360 degrees) stored as a
// rotation is only upright to within float rounding: compare with a tolerance, never exactly.
bool upright(const SceneObject* o) {
    const Quat q = o->rotation();
    return std::fabs(q.z) < 1e-4f;
}

void trigger(SceneObject* o, const char* name) {
    if (auto* a = o->get<Animator>()) a->setTrigger(name);
}

}  // namespace

// --- Level051Listener ---

void Level051Listener::checkFinish() {
    if (finished_) return;  // several taps' checks may still be pending after the solving one
    for (Level051Obj* piece : arrObj)
        if (!upright(piece->object())) return;
    finished_ = true;
    magicAudio->play();
    invokeLater("Finish", 1.0f);
    for (Level051Obj* piece : arrObj)
        if (auto* box = piece->object()->get<BoxCollider2D>()) box->setEnabled(false);
}

void Level051Listener::Finish() {
    trigger(object(), "hide");
    level::openExit();
}

// --- Level051Obj ---

void Level051Obj::start() {
    const int drawn = engine().random().range(1, 5);
    static const char* const kStart[] = {"go", "go2", "go3", "go4"};
    trigger(object(), kStart[drawn - 1]);
    currentRiotation = drawn - 1;
}

void Level051Obj::OnTouchDown() {
    trigger(object(), "go");
    level::play(controller->object());
    invokeLater("checkFinis", 0.5f);
}

void Level051Obj::checkFinis() { controller->checkFinish(); }

}  // namespace lk

using lk::Level051Listener;
using lk::Level051Obj;
LK_CLASS(Level051Listener, lk::Component);
LK_FIELDS(Level051Listener, arrObj, magicAudio);
LK_REQUIRED(Level051Listener, arrObj, magicAudio);
LK_OPS(Level051Listener, checkFinish, Finish);
LK_CLASS(Level051Obj, lk::Component);
LK_FIELDS(Level051Obj, currentRiotation, controller);
LK_REQUIRED(Level051Obj, controller);
LK_OPS(Level051Obj, OnTouchDown, checkFinis);
