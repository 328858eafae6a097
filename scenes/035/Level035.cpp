#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The steel ball in the tilting tray: the tilt sideways pushes it, the tilt towards or away
// from the player is its gravity. It is done once it drops into the stone's hole.
class RoundLevel035 : public Component {
public:
    float speed = 100000;
    SceneObject* stoun = nullptr;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider2D* other) override;
    void disableRigidbody();
};

void RoundLevel035::start() { stoun = engine().find("stoun"); }

void RoundLevel035::fixedUpdate() {
    auto* body = object()->get<Rigidbody2D>();
    if (!body) return;
    const Vec2 a = level::tilt();
    body->gravityScale = -a.y;
    body->addForce(Vec2(a.x * speed, 0));
}

void RoundLevel035::onTriggerEnter(Collider2D* other) {
    if (other->object()->name != "StounFinish") return;
    level::openExit(1.0f);
    invokeLater("disableRigidbody", 0.5f);
    if (stoun)
        if (auto* a = stoun->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

void RoundLevel035::disableRigidbody() {
    if (auto* body = object()->get<Rigidbody2D>()) body->bodyType = RigidbodyType2D::Static;
    if (stoun)
        if (auto* anim = stoun->get<Animator>()) anim->setTrigger("hide");
}

}  // namespace lk

using lk::RoundLevel035;
LK_CLASS(RoundLevel035, lk::Component);
LK_FIELDS(RoundLevel035, speed);
LK_OPS(RoundLevel035, disableRigidbody);
