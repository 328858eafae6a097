#include "engine/Game.h"
#include "scripts/levels/Level.h"

#include <cmath>

namespace lk {

// The hedge of four bushes in front of the door and the gardener who guards them: the sword
// cuts a bush only once he has been led out of the way.
class Level049Controller : public Component {
public:
    SceneObject* brush1 = nullptr;
    SceneObject* brush2 = nullptr;
    SceneObject* brush3 = nullptr;
    SceneObject* brush4 = nullptr;
    SceneObject* sword = nullptr;
    SceneObject* man = nullptr;

    void removeBrush1() { removeBrush(brush1); }
    void removeBrush2() { removeBrush(brush2); }
    void removeBrush3() { removeBrush(brush3); }
    void removeBrush4() { removeBrush(brush4); }
    void CheckFinish();
    void manAttack();
    void activateMan();

private:
    void removeBrush(SceneObject* brush);
};

// The gardener, moved by the scene's drag component. Led more than 2 from the middle he is out
// of the way and stays there.
class ManLevel049 : public Component {
public:
    AudioSource* movingAudio = nullptr;

    void update() override;
    void OnTouchDrag();
    void OnTouchUp();
};

// --- Level049Controller ---

void Level049Controller::removeBrush(SceneObject* brush) {
    if (std::fabs(man->position().x) >= 2) {
        level::play(sword);
        brush->setActive(false);
    } else {
        level::play(man);  // he is watching: he will not let anyone touch his bushes
    }
    CheckFinish();
}

void Level049Controller::CheckFinish() {
    for (SceneObject* b : {brush1, brush2, brush3, brush4})
        if (b->activeSelf()) return;
    level::openExit(0.5f);
}

void Level049Controller::manAttack() { level::play(man); }

void Level049Controller::activateMan() {
    if (auto* c = man->get<Collider2D>()) c->setEnabled(true);
}

// --- ManLevel049 ---

void ManLevel049::update() {
    if (std::fabs(object()->position().x) <= 2) return;
    if (auto* c = object()->get<Collider2D>()) c->setEnabled(false);
    movingAudio->stop();
}

void ManLevel049::OnTouchDrag() {
    // no steps once he is fixed in place (the drag of a held finger goes on reaching him)
    auto* c = object()->get<Collider2D>();
    if (c && c->enabled() && !movingAudio->isPlaying()) movingAudio->play();
}

void ManLevel049::OnTouchUp() { movingAudio->stop(); }

}  // namespace lk

using lk::Level049Controller;
using lk::ManLevel049;
LK_CLASS(Level049Controller, lk::Component);
LK_FIELDS(Level049Controller, brush1, brush2, brush3, brush4, sword, man);
LK_REQUIRED(Level049Controller, brush1, brush2, brush3, brush4, sword, man);
LK_OPS(Level049Controller, removeBrush1, removeBrush2, removeBrush3, removeBrush4, CheckFinish, manAttack, activateMan);
LK_CLASS(ManLevel049, lk::Component);
LK_FIELDS(ManLevel049, movingAudio);
LK_REQUIRED(ManLevel049, movingAudio);
LK_OPS(ManLevel049, OnTouchDrag, OnTouchUp);
