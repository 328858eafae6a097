// The grinding bench: mount the grindstone on the spinning star, drive the bolt home so the stone
// turns with it, hold the blade on the stone until the sword is whole, then cut the chain on
// the door with it.
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

class LevelController075 : public Component {
public:
    SceneObject* round = nullptr;     // the grindstone on the bench, drawn once it is mounted
    SceneObject* star5 = nullptr;     // the motor's star that the stone is bolted to
    SceneObject* bolt = nullptr;      // the bolt in the stone's hub, there once it is put in
    SceneObject* sword = nullptr;     // its sprite's alpha is how far the sword is ground
    SceneObject* cep = nullptr;       // the chain across the door
    SceneObject* roundEnt = nullptr;  // the grindstone to pick up, behind the crate at first
    int step = 0;
    AudioSource* swordAudio = nullptr;

    void start() override;
    void playAydio();
    void showRound();
    void showBolt();
    void openDoor();
    void roundEntShow();
    void rotateRound();
};

// The bolt in the stone's hub: every drag turns it and drives it a little deeper, until it sits
// home and the stone is fixed to the star.
class BoltLevel075 : public Component {
public:
    float currentScale = 1;
    bool finish = false;
    LevelController075* controller = nullptr;

    void start() override;
    void OnTouchDrag();
};

// The slide that holds the blade over the stone: held on the turning stone, the sword takes
// shape; let go before that, it springs back up.
class Lever075 : public Component {
public:
    LevelController075* controller = nullptr;
    SceneObject* sword = nullptr;
    Sprite* sprSword = nullptr;
    Vec3 startPos{0, 0, 0};
    SceneObject* sparks = nullptr;  // optional: fly while the blade is on the turning stone

    void start() override;
    void OnTouchUp();
    void onTriggerStay(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;

private:
    void showSparks(bool on);
};

namespace {

LevelController075* itemsController() {
    SceneObject* items = engine().find("Items");
    return items ? items->get<LevelController075>() : nullptr;
}

bool spriteDrawn(SceneObject* o) {
    Sprite* s = o ? o->get<Sprite>() : nullptr;
    return s && s->drawn();
}

void startIfQuiet(AudioSource* a) {
    if (a && !a->isPlaying()) a->play();
}

}  // namespace

// --- LevelController075 ---

void LevelController075::start() {
    playAydio();
    step = 0;
}

// The motor's beat, for as long as the scene lives.
void LevelController075::playAydio() {
    level::play(object());
    invokeLater("playAydio", 0.19f);
}

void LevelController075::showRound() {
    if (Sprite* s = round->get<Sprite>()) s->setDrawn(true);
}

void LevelController075::showBolt() {
    if (!spriteDrawn(round)) return;
    bolt->setActive(true);
    level::useUpItem();
}

void LevelController075::openDoor() {
    if (swordAudio) swordAudio->play();
    Sprite* s = sword->get<Sprite>();
    if (!s || s->color.a < 1) return;
    level::openExit(0.5f);
    level::useUpItem();
    Tween::scaleLocal(cep, Vec3(0, 0, 0), 0.05f);
}

// The stone rolls out from behind the crate: half a turn over two units is its own girth.
void LevelController075::roundEntShow() {
    const Vec3 p = roundEnt->localPosition();
    Tween::moveLocal(roundEnt, Vec3(p.x - 2, p.y, p.z), 0.5f);
    Tween::rotateLocal(roundEnt, Vec3(0, 0, 180), 0.5f);
    level::play(roundEnt);
}

void LevelController075::rotateRound() {
    step = 2;
    round->setParent(star5, true);
}

// --- BoltLevel075 ---

void BoltLevel075::start() {
    finish = false;
    if (!controller) controller = itemsController();
}

void BoltLevel075::OnTouchDrag() {
    auto* audio = object()->get<AudioSource>();
    if (currentScale > 0.7f) {
        startIfQuiet(audio);
        currentScale -= 0.003f;
        object()->setLocalRotation(object()->localRotation() * eulerToQuat(Vec3(0, 0, 5)));
        object()->setLocalScale(Vec3(currentScale, currentScale, currentScale));
        return;
    }
    if (audio) audio->stop();
    if (finish) return;
    finish = true;
    if (controller) controller->rotateRound();
}

// --- Lever075 ---

void Lever075::start() {
    if (!controller) controller = itemsController();
    startPos = object()->position();
    sprSword = sword->get<Sprite>();
    showSparks(false);
}

void Lever075::showSparks(bool on) {
    if (sparks && sparks->activeSelf() != on) sparks->setActive(on);
}

void Lever075::onTriggerStay(Collider2D* other) {
    if (!controller || !sprSword || other->object()->name != "round" || controller->step != 2) return;
    sprSword->color.a += 0.005f;
    startIfQuiet(sword->get<AudioSource>());
    showSparks(true);
    if (sprSword->color.a >= 1) {
        controller->step = 3;
        showSparks(false);
        if (auto* e = object()->get<Entity>()) e->clickToPickUpTurnOn();
    }
}

void Lever075::onTriggerExit(Collider2D* other) {
    if (other->object()->name != "round") return;
    level::play(sword);
    showSparks(false);
}

void Lever075::OnTouchUp() {
    if (!controller || controller->step >= 3) return;
    const Vec3 p = object()->localPosition();
    Tween::moveLocal(object(), Vec3(p.x, startPos.y, startPos.z), 0.2f);
    level::play(object());
}

}  // namespace lk

using lk::BoltLevel075;
using lk::LevelController075;
using lk::Lever075;
LK_CLASS(LevelController075, lk::Component);
LK_FIELDS(LevelController075, round, star5, bolt, sword, cep, roundEnt, step, swordAudio);
LK_REQUIRED(LevelController075, round, star5, bolt, sword, cep, roundEnt, swordAudio);
LK_OPS(LevelController075, playAydio, showRound, showBolt, openDoor, roundEntShow, rotateRound);
LK_CLASS(BoltLevel075, lk::Component);
LK_FIELDS(BoltLevel075, currentScale, finish, controller);
LK_OPS(BoltLevel075, OnTouchDrag);
LK_CLASS(Lever075, lk::Component);
LK_FIELDS(Lever075, controller, sword, sprSword, startPos, sparks);
LK_REQUIRED(Lever075, sword);
LK_OPS(Lever075, OnTouchUp);
