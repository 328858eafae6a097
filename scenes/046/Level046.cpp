#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The ball of the tilt maze: the tilt of the device rolls it about the tray; a hole swallows it
// and it comes back at the start, the gold cup ends the level.
class BollLevel046 : public Component {
public:
    float speed = 10;
    Vec3 startPos{0, 0, 0};
    AudioSource* restartAudio = nullptr;
    AudioSource* magicAudio = nullptr;
    AudioSource* woterAudio = nullptr;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision2D&) override;
    void onTriggerEnter(Collider2D* other) override;
    void hideDesk();
    void restartGame();

private:
    // The ball is swallowed (by a hole or the cup) and out of play until it comes back.
    bool gone_ = false;
    void sink(SceneObject* into, AudioSource* sound);
};

void BollLevel046::start() { startPos = object()->position(); }

void BollLevel046::fixedUpdate() {
    auto* body = object()->get<Rigidbody2D>();
    if (!body) return;
    const Vec2 a = level::tilt();
    body->gravityScale = -a.y;
    body->addForce(Vec2(a.x * speed, 0));
}

void BollLevel046::onCollisionEnter(const Collision2D&) { level::play(object()); }

void BollLevel046::onTriggerEnter(Collider2D* other) {
    // Once swallowed the ball rests where it went down: a second contact in the same step (a
    // hole by the cup) must neither send it on nor schedule a second return.
    if (gone_) return;
    const std::string& n = other->object()->name;
    if (n == "End") {
        sink(other->object(), magicAudio);
        invokeLater("hideDesk", 0.5f);
        level::openExit(2.0f);
    } else if (n == "hole") {
        sink(other->object(), woterAudio);
        invokeLater("restartGame", 0.5f);
    }
}

void BollLevel046::sink(SceneObject* into, AudioSource* sound) {
    gone_ = true;
    if (sound) sound->play();
    const Vec3 p = into->position();
    object()->setPosition(Vec3(p.x, p.y, object()->position().z));
    Tween::scaleLocal(object(), Vec3(0, 0, 0), 0.5f);
    if (auto* body = object()->get<Rigidbody2D>()) body->bodyType = RigidbodyType2D::Static;
}

void BollLevel046::hideDesk() {
    if (SceneObject* plane = engine().find("plane"))
        if (auto* a = plane->get<Animator>()) a->setTrigger("hide");
}

void BollLevel046::restartGame() {
    object()->setPosition(startPos);
    Tween::scaleLocal(object(), Vec3(1, 1, 1), 0.5f);
    if (restartAudio) restartAudio->play();
    if (auto* body = object()->get<Rigidbody2D>()) {
        body->bodyType = RigidbodyType2D::Dynamic;
        body->velocity = Vec2(0, 0);  // it comes back at rest, not with the speed it fell in at
    }
    gone_ = false;
}

}  // namespace lk

using lk::BollLevel046;
LK_CLASS(BollLevel046, lk::Component);
LK_FIELDS(BollLevel046, speed, startPos, restartAudio, magicAudio, woterAudio);
LK_REQUIRED(BollLevel046, restartAudio, magicAudio, woterAudio);
LK_OPS(BollLevel046, hideDesk, restartGame);
