/*
 * Handles two ways of dealing with a pair of guards. attakSoldier1() and attakSoldier2() share the
 * counter attak: the first stab only animates, the second schedules kill1() or kill2(), which
 * opens the exit. killSoldier1() and killSoldier2() kill at once, lay the knife down and resize
 * the other guard's box, leaving attak and the exit alone.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// Two guards and one knife: the first stab only wounds, the second one kills.
class Level012Listener : public Component {
public:
    SceneObject* soldier1 = nullptr;
    SceneObject* soldier2 = nullptr;
    SceneObject* knife = nullptr;
    // Stabs so far on both guards together: one at soldier1 and then one at soldier2 kills
    // soldier2.
    int attak = 0;

    void attakSoldier1();
    void attakSoldier2();
    void kill1();
    void kill2();
    void killSoldier1();
    void killSoldier2();

private:
    void attack(SceneObject* soldier, const char* killOp);
    void killAndDropKnife(SceneObject* soldier, SceneObject* other, float knifeX);
};

// The knife lies unseen until it is touched; then the glint that gave it away is gone.
class Knife012 : public Component {
public:
    SceneObject* glint = nullptr;
    void OnTouchDown();
};

namespace {
void trigger(SceneObject* o, const char* name) {
    if (o)
        if (auto* a = o->get<Animator>()) a->setTrigger(name);
}
void setCollider(SceneObject* o, bool on) {
    if (o)
        if (auto* c = o->get<Collider2D>()) c->setEnabled(on);
}
void openExit05() {
    level::openExit(0.5f);
}
}  // namespace

void Level012Listener::attack(SceneObject* soldier, const char* killOp) {
    level::play(knife);
    // Even counts trigger knife and odd ones knife2. A kill follows only when the count is exactly
    // 1; further stabs just animate and count on.
    trigger(soldier, attak % 2 != 0 ? "knife2" : "knife");
    if (attak == 1) {
        // Switched off now, not at the death 0.4 s later, so this collider takes no more touches
        // in between.
        setCollider(soldier, false);
        invokeLater(killOp, 0.4f);
    }
    ++attak;
}

void Level012Listener::attakSoldier1() { attack(soldier1, "kill1"); }
void Level012Listener::attakSoldier2() { attack(soldier2, "kill2"); }

// Both deaths use the first guard's cry.
void Level012Listener::kill1() {
    trigger(soldier1, "kill");
    level::play(soldier1);
    openExit05();
}

void Level012Listener::kill2() {
    trigger(soldier2, "kill");
    level::play(soldier1);
    openExit05();
}

void Level012Listener::killAndDropKnife(SceneObject* soldier, SceneObject* other, float knifeX) {
    trigger(soldier, "kill");
    setCollider(soldier, false);
    level::play(soldier1);
    if (knife) {
        // The callers choose x to suit the guard who fell; z is kept so the knife's depth does not
        // change.
        knife->setPosition(Vec3(knifeX, -1.0f, knife->position().z));
        setCollider(knife, true);
    }
    if (other)
        if (auto* box = other->get<BoxCollider2D>()) {
            // With no offset the box reaches 0.76 to each side of the guard's origin and 1.615
            // above and below it.
            box->size = Vec2(1.52f, 3.23f);
            box->offset = Vec2(0, 0);
        }
}

void Level012Listener::killSoldier1() { killAndDropKnife(soldier1, soldier2, -1.65f); }
void Level012Listener::killSoldier2() { killAndDropKnife(soldier2, soldier1, 1.38f); }

void Knife012::OnTouchDown() {
    if (auto* s = object()->get<Sprite>()) s->setDrawn(true);
    if (glint) glint->setActive(false);
}

}  // namespace lk

using lk::Knife012;
using lk::Level012Listener;
LK_CLASS(Level012Listener, lk::Component);
LK_FIELDS(Level012Listener, soldier1, soldier2, knife, attak);
// kill1 and kill2 reach invokeLater() as text through killOp, so a rename must also change the
// strings in attakSoldier1() and attakSoldier2().
LK_OPS(Level012Listener, attakSoldier1, attakSoldier2, kill1, kill2, killSoldier1, killSoldier2);
LK_CLASS(Knife012, lk::Component);
LK_FIELDS(Knife012, glint);
LK_OPS(Knife012, OnTouchDown);
