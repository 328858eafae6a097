/*
 * A duel between a dragged tank and a plane crossing above it: six planes shot down without the
 * tank being bombed in between open the exit. A tap launches the rocket, whose trigger on the
 * plane calls `Fire`, for the burning and the timed return, and `starPlus`, for the count. The
 * other way round, the plane's `update` drops the bomb, whose trigger on the tank calls
 * `starReset`. Both sides meet in `step` of the controller on "Items". Rocket, bomb and plane are
 * reused, so position, colour or collider is restored between rounds.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class Level061Controller;
class Rocket2Level061;

// The red button: fires the tank's rocket straight up, once the last one has left the sky.
class FireLevel061 : public Component {
public:
    SceneObject* rocket = nullptr;
    SceneObject* tank = nullptr;
    SceneObject* gun = nullptr;

    void OnTouchDown();
    void OnTouchUp();
    void gunToStart();
};

// The score: six stars, lit one per plane shot down, all dimmed when the tank is hit.
class Level061Controller : public Component {
public:
    std::vector<SceneObject*> arrStar;
    // Planes hit since the last reset, 0 to 6; at 6 the level is won and neither `starPlus` nor
    // `starReset` changes it any more.
    int step = 0;
    AudioSource* errorAudio = nullptr;

    void start() override;
    void starReset();
    void starPlus();
};

// The plane crossing the sky (its flight is the animator's); over the middle of the screen it
// drops its bomb on the tank.
class PlaneLevel061 : public Component {
public:
    SceneObject* firePlane = nullptr;
    SceneObject* rocket2 = nullptr;
    Vec3 startPos{0, 0, 0};
    float currentX = 0;
    Rocket2Level061* rocket2_2 = nullptr;

    void start() override;
    void update() override;
    void Fire();
    void resetPlane();
    void resetAnim();
};

// The plane's bomb: aimed at where the tank stands when it is dropped.
class Rocket2Level061 : public Component {
public:
    SceneObject* fire2 = nullptr;
    SceneObject* plane = nullptr;
    SceneObject* tank = nullptr;
    Vec3 startPos{0, 0, 0};
    // True from the drop until `resetRocket`, so there is one bomb in the air at a time.
    bool isFire = false;
    Level061Controller* controller = nullptr;

    void start() override;
    void fire();
    void onTriggerEnter(Collider2D* other) override;
    void resetRocket();

private:
    void explode();
};

// The tank's rocket.
class RocketLevel061 : public Component {
public:
    SceneObject* firePlane = nullptr;
    Level061Controller* controller = nullptr;

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
};

// The tank, dragged along the ground by the scene's drag component; its engine rumbles.
class TankLevel061 : public Component {
public:
    void OnTouchDrag();
};

namespace {

Level061Controller* controllerOfItems() {
    SceneObject* items = engine().find("Items");
    return items ? items->get<Level061Controller>() : nullptr;
}

void setCollider(SceneObject* o, bool on) {
    if (auto* c = o ? o->get<Collider2D>() : nullptr) c->setEnabled(on);
}

void setColor(SceneObject* o, const Color& c) {
    if (o) Tween::color(o, c, 0);
}

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

// --- FireLevel061 ---

void FireLevel061::OnTouchDown() {
    // The flight ends at y = 6, above this limit, so the button frees itself even when the rocket
    // misses. The rocket must also start out above 5, or the first tap does nothing.
    if (rocket->position().y <= 5) return;  // the last rocket is still on its way up
    object()->setLocalScale(Vec3(0.9f, 0.9f, 0.9f));
    // A hit switches the collider off, so each shot has to arm it again.
    setCollider(rocket, true);
    const Vec3 t = tank->position();
    const Vec3 r = rocket->position();
    rocket->setPosition(Vec3(t.x - 0.05f, t.y + 0.8f, r.z));
    Tween::moveLocal(rocket, Vec3(t.x - 0.05f, 6, r.z), 2.0f);
    Tween::scaleLocal(gun, Vec3(1.3f, 1.3f, 1), 0.1f);
    invokeLater("gunToStart", 0.1f);
    level::play(object());
}

void FireLevel061::OnTouchUp() { object()->setLocalScale(Vec3(1, 1, 1)); }

void FireLevel061::gunToStart() { Tween::scaleLocal(gun, Vec3(1, 1, 1), 0.1f); }

// --- Level061Controller ---

void Level061Controller::start() { starReset(); }

void Level061Controller::starReset() {
    if (step > 5) return;  // won: the score stays
    // Read before the count is cleared: the call from `start`, or a bomb hit with no stars lit,
    // dims the row without the error sound.
    const bool hadStars = step > 0;
    step = 0;
    for (SceneObject* s : arrStar) setColor(s, Color{1, 1, 1, 0.3f});
    if (hadStars && errorAudio) errorAudio->play();
}

void Level061Controller::starPlus() {
    if (step > 5) return;
    ++step;
    // Lights the row from the left up to the new count: the third hit makes `step` 3 and sets
    // stars 0, 1 and 2.
    for (int i = 0; i < step && i < (int)arrStar.size(); ++i) setColor(arrStar[i], kWhite);
    level::play(object());
    if (step == 6) level::openExit(0.5f);
}

// --- PlaneLevel061 ---

void PlaneLevel061::start() {
    startPos = object()->position();
    rocket2_2 = rocket2->get<Rocket2Level061>();
}

void PlaneLevel061::update() {
    currentX = object()->position().x;
    // A plane going down in flames drops nothing.
    if (firePlane->activeSelf()) return;
    // True for many frames in a row while the plane crosses the middle; `isFire` in the bomb turns
    // these calls into a single drop.
    if (currentX > -0.8f && currentX < 0.8f && rocket2_2) rocket2_2->fire();
}

void PlaneLevel061::Fire() {
    // Besides showing the flames, this is the flag `update` checks, so no bomb falls until
    // `resetAnim` hides them 3 seconds later. Both fades are over by then.
    firePlane->setActive(true);
    Tween::color(firePlane, kClear, 1.0f);
    Tween::color(object(), kClear, 0.5f);
    level::play(firePlane);
    resetPlane();
    if (auto* a = object()->get<Animator>()) a->setTrigger("fire");
}

void PlaneLevel061::resetPlane() { invokeLater("resetAnim", 3.0f); }

void PlaneLevel061::resetAnim() {
    object()->setPosition(startPos);
    setColor(firePlane, kWhite);
    setColor(object(), kWhite);
    firePlane->setActive(false);
    if (auto* a = object()->get<Animator>()) a->setTrigger("fire");
}

// --- Rocket2Level061 ---

void Rocket2Level061::start() {
    startPos = object()->position();
    isFire = false;
    controller = controllerOfItems();
}

void Rocket2Level061::fire() {
    if (isFire) return;
    const Vec3 z = object()->position();
    const Vec3 p = plane->position();
    const Vec3 t = tank->position();
    object()->setPosition(Vec3(p.x, p.y, z.z));
    // The target is fixed at the drop, so a tank that moves away can escape; the bomb keeps its
    // own z throughout.
    Tween::moveLocal(object(), Vec3(t.x, t.y, z.z), engine().random().range(1.0f, 2.0f));
    isFire = true;
}

void Rocket2Level061::explode() {
    fire2->setActive(true);
    Tween::color(fire2, kClear, 1.0f);
    Tween::color(object(), kClear, 0.1f);
}

void Rocket2Level061::onTriggerEnter(Collider2D* other) {
    if (!other) return;
    const std::string& name = other->object()->name;
    if (name == "tank") {
        explode();
        level::play(fire2);
        // Off for the second until the reset, so a bomb that hit the tank can't go on to explode
        // on the land as well.
        setCollider(object(), false);
        if (controller) controller->starReset();
        level::play(object());
        invokeLater("resetRocket", 1.0f);
    } else if (name == "land") {
        explode();
        setCollider(object(), false);
        level::play(fire2);
        invokeLater("resetRocket", 1.0f);
    }
}

void Rocket2Level061::resetRocket() {
    // The flight may outlast the reset: a 2 second fall that hits after 0.9 is reset at 1.9, and
    // the last 0.1 would drag the bomb away from `startPos`.
    Tween::cancel(object(), TweenKind::Position);
    object()->setPosition(startPos);
    setColor(fire2, kWhite);
    setColor(object(), kWhite);
    fire2->setActive(false);
    // Only after the move back, so the collider doesn't come on again at the point of impact.
    setCollider(object(), true);
    isFire = false;
}

// --- RocketLevel061 ---

void RocketLevel061::start() { controller = controllerOfItems(); }

void RocketLevel061::onTriggerEnter(Collider2D* other) {
    if (!other || other->object()->name != "plane") return;
    level::play(object());
    if (auto* p = other->object()->get<PlaneLevel061>()) p->Fire();
    if (controller) controller->starPlus();
    setCollider(object(), false);  // the next shot enables it again
}

// --- TankLevel061 ---

void TankLevel061::OnTouchDrag() {
    // Drag events keep coming while the finger moves; a sound already running is left alone.
    if (auto* a = object()->get<AudioSource>(); a && !a->isPlaying()) a->play();
}

}  // namespace lk

using lk::FireLevel061;
using lk::Level061Controller;
using lk::PlaneLevel061;
using lk::Rocket2Level061;
using lk::RocketLevel061;
using lk::TankLevel061;
LK_CLASS(FireLevel061, lk::Component);
LK_FIELDS(FireLevel061, rocket, tank, gun);
LK_REQUIRED(FireLevel061, rocket, tank, gun);
// `gunToStart` is also named as a string in `invokeLater`, so a rename has to change both.
LK_OPS(FireLevel061, OnTouchDown, OnTouchUp, gunToStart);
LK_CLASS(Level061Controller, lk::Component);
LK_FIELDS(Level061Controller, arrStar, step, errorAudio);
LK_REQUIRED(Level061Controller, errorAudio);
// The win at `step` 6 is written out in the controller's code, so another number of stars needs
// changes there too.
LK_REQUIRED_COUNT(Level061Controller, arrStar, 6);
LK_OPS(Level061Controller, starReset, starPlus);
LK_CLASS(PlaneLevel061, lk::Component);
LK_FIELDS(PlaneLevel061, firePlane, rocket2);
LK_REQUIRED(PlaneLevel061, firePlane, rocket2);
LK_OPS(PlaneLevel061, Fire, resetPlane, resetAnim);
LK_CLASS(Rocket2Level061, lk::Component);
LK_FIELDS(Rocket2Level061, fire2, plane, tank);
LK_REQUIRED(Rocket2Level061, fire2, plane, tank);
LK_OPS(Rocket2Level061, fire, resetRocket);
LK_CLASS(RocketLevel061, lk::Component);
LK_FIELDS(RocketLevel061, firePlane);
LK_CLASS(TankLevel061, lk::Component);
LK_OPS(TankLevel061, OnTouchDrag);
