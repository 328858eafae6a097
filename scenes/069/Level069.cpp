// A crate hangs on a rope: saw through the rope with a bottle shard, the crate falls and bursts
// open, and the key inside opens the padlock on the door.
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The shard: dragged to and fro across the rope, it cuts it after eleven strokes in all.
class BotlePathLevel069 : public Component {
public:
    bool isColide = false;
    bool isFinish = false;
    int step = 0;
    SceneObject* rope = nullptr;
    SceneObject* rope2 = nullptr;
    SceneObject* box = nullptr;
    SceneObject* box2 = nullptr;
    Vec3 startPos{0, 0, 0};

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
    void OnTouchDrag();
    void OnTouchUp();
    void boxAudioPlay();

private:
    void stopRopeAudio();
};

// The padlock on the door: the key springs it.
class OpenLock : public Component {
public:
    void openLock();
};

// --- BotlePathLevel069 ---

void BotlePathLevel069::start() {
    isColide = false;
    isFinish = false;
    step = 0;
    startPos = object()->position();
}

void BotlePathLevel069::stopRopeAudio() {
    if (auto* a = rope->get<AudioSource>()) a->stop();
}

void BotlePathLevel069::onTriggerEnter(Collider2D* other) {
    if (other->object()->name == "rope") isColide = true;
}

void BotlePathLevel069::onTriggerExit(Collider2D* other) {
    if (other->object()->name != "rope") return;
    isColide = false;
    stopRopeAudio();
}

void BotlePathLevel069::OnTouchDrag() {
    if (!isColide || isFinish) return;
    ++step;
    if (auto* a = rope->get<AudioSource>(); a && !a->isPlaying()) a->play();
    if (step <= 10) return;
    box2->setActive(true);
    invokeLater("boxAudioPlay", 0.2f);
    const Vec3 b = box->position();
    Tween::moveLocal(box, Vec3(b.x, -2, b.z), 0.5f);
    Tween::scaleLocal(rope, Vec3(0, 1, 1), 0.2f);
    rope2->setActive(false);
    isFinish = true;
    stopRopeAudio();
    if (auto* c = rope->get<BoxCollider2D>()) c->setEnabled(false);
}

void BotlePathLevel069::OnTouchUp() {
    const Vec3 p = object()->position();
    Tween::moveLocal(object(), Vec3(p.x, startPos.y, p.z), 0.2f);
    level::play(object());
}

void BotlePathLevel069::boxAudioPlay() { level::play(box2); }

// --- OpenLock ---

void OpenLock::openLock() {
    if (auto* c = object()->get<BoxCollider2D>()) c->setEnabled(false);
    level::openExit(0.5f);
    if (auto* a = object()->get<Animator>()) a->setTrigger("anim1");
    level::play(object());
}

}  // namespace lk

using lk::BotlePathLevel069;
using lk::OpenLock;
LK_CLASS(BotlePathLevel069, lk::Component);
LK_FIELDS(BotlePathLevel069, rope, rope2, box, box2);
LK_OPS(BotlePathLevel069, OnTouchDrag, OnTouchUp, boxAudioPlay);
LK_REQUIRED(BotlePathLevel069, rope, rope2, box, box2);
LK_CLASS(OpenLock, lk::Component);
LK_OPS(OpenLock, openLock);
