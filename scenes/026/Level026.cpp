/*
 * Runs a chain of trigger contacts, with the colliders told apart by object name. A bottle that
 * enters "stone" shortly after being let go is replaced by the object in part. A shard kept inside
 * "sun" without a break for maxTime seconds burns the grass away and leaves the ash. Whether par
 * is active records the grass's state for the whole chain: active means not yet burnt.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The smoke over the grass: invisible until the focused sunlight starts to heat the grass.
class ParLevel026 : public Component {
public:
    // Hides the object through its alpha and leaves it active. The shard takes an inactive par to
    // mean that the grass has already burnt, so hiding it with setActive(false) would stop the
    // heating from ever starting.
    void start() override;
};

// The bottle: let go of it and it drops to the ground; over the stone it breaks.
class BottleLevel026 : public Component {
public:
    AudioSource* audioBreac = nullptr;
    // True from letting go until click runs 0.4 s later; only in that time can the stone break the
    // bottle.
    bool isTouchid = false;
    SceneObject* part = nullptr;

    void start() override;
    void OnTouchUp();
    void click();
    void onTriggerEnter(Collider2D* other) override;
};

// A shard of the broken bottle: held in the sunbeam it works as a burning glass.
class BotlParthLevel026 : public Component {
public:
    SceneObject* sun2 = nullptr;
    SceneObject* par = nullptr;
    SceneObject* flame = nullptr;
    SceneObject* ash = nullptr;
    SceneObject* grass = nullptr;
    // Seconds of unbroken sunlight so far; leaving the sun sets it back to 0, so 3 s, a gap and 2
    // s more do not add up to the 4 needed.
    float currentTime = 0;
    float maxTime = 4;

    void OnTouchUp();
    void click();
    void onTriggerEnter(Collider2D* other) override;
    void onTriggerStay(Collider2D* other) override;
    void onTriggerExit(Collider2D* other) override;
};

namespace {

void fallToGround(SceneObject* o) {
    const Vec3 p = o->localPosition();
    Tween::moveLocal(o, Vec3(p.x, -1.5f, p.z), 0.2f);
}

bool isNamed(Collider2D* c, const char* name) { return c && c->object() && c->object()->name == name; }

}  // namespace

// --- ParLevel026 ---

void ParLevel026::start() { Tween::color(object(), Color{1, 1, 1, 0}, 0); }

// --- BottleLevel026 ---

void BottleLevel026::start() {
    if (SceneObject* o = engine().find("glass_break_audio")) audioBreac = o->get<AudioSource>();
}

void BottleLevel026::OnTouchUp() {
    fallToGround(object());
    // The fall takes 0.2 s, so the 0.4 s wait covers all of it before click clears the flag.
    invokeLater("click", 0.4f);
    isTouchid = true;
}

void BottleLevel026::click() {
    isTouchid = false;
    level::play(object());
}

void BottleLevel026::onTriggerEnter(Collider2D* other) {
    if (!isTouchid || !isNamed(other, "stone")) return;
    part->setActive(true);
    // This sound belongs to another object, found by name in start, so it does not depend on the
    // bottle, which is switched off next. If that object was not found, the bottle breaks
    // silently.
    if (audioBreac) audioBreac->play();
    object()->setActive(false);
}

// --- BotlParthLevel026 ---

void BotlParthLevel026::OnTouchUp() {
    fallToGround(object());
    invokeLater("click", 0.2f);
}

void BotlParthLevel026::click() { level::play(object()); }

void BotlParthLevel026::onTriggerEnter(Collider2D* other) {
    if (!isNamed(other, "sun")) return;
    sun2->setActive(true);
    if (par->activeSelf()) Tween::color(par, Color{1, 1, 1, 1}, 2.0f);
}

void BotlParthLevel026::onTriggerStay(Collider2D* other) {
    if (!isNamed(other, "sun") || !par->activeSelf()) return;
    // contacts are reported once per physics step
    currentTime += Engine::fixedDeltaTime;
    if (currentTime < maxTime) return;
    // Switching par off also makes this step run once: later contacts return at the top, and the
    // enter and exit handlers stop fading it.
    par->setActive(false);
    flame->setActive(true);
    level::play(flame);
    Tween::color(grass, Color{1, 1, 1, 0}, 1.0f);
    Tween::color(flame, Color{1, 1, 1, 0}, 2.0f);
    ash->setActive(true);
}

void BotlParthLevel026::onTriggerExit(Collider2D* other) {
    if (!isNamed(other, "sun")) return;
    currentTime = 0;
    sun2->setActive(false);
    if (par->activeSelf()) Tween::color(par, Color{1, 1, 1, 0}, 0.5f);
}

}  // namespace lk

using lk::BotlParthLevel026;
using lk::BottleLevel026;
using lk::ParLevel026;
LK_CLASS(ParLevel026, lk::Component);
LK_CLASS(BottleLevel026, lk::Component);
LK_FIELDS(BottleLevel026, part);
LK_REQUIRED(BottleLevel026, part);
LK_OPS(BottleLevel026, OnTouchUp, click);
LK_CLASS(BotlParthLevel026, lk::Component);
LK_FIELDS(BotlParthLevel026, sun2, par, flame, ash, grass, maxTime);
LK_REQUIRED(BotlParthLevel026, sun2, par, flame, ash, grass);
LK_OPS(BotlParthLevel026, OnTouchUp, click);
