/*
 * Tracks each of the four heaps with two flags: a BenzN call marks the heap as soaked, and the
 * matching bNFire call burns it only if that mark is set. The heaps can be done in any order, and
 * one flame object serves all of them. hideB5 stands apart: it moves b5 aside and turns on the
 * barrel's pick-up.
 */
#include "engine/Game.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"

namespace lk {

// Four heaps of brushwood bar the way. Each takes petrol from the barrel and then a flame;
// when all four have burnt away the door opens.
class Level025Controller : public Component {
public:
    SceneObject* b1 = nullptr;
    SceneObject* b2 = nullptr;
    SceneObject* b3 = nullptr;
    SceneObject* b4 = nullptr;
    SceneObject* b5 = nullptr;
    SceneObject* barel = nullptr;
    SceneObject* fire = nullptr;
    bool benz1 = false, benz2 = false, benz3 = false, benz4 = false;
    bool f1 = false, f2 = false, f3 = false, f4 = false;

    void hideB5();
    void Benz1() { pour(benz1); }
    void Benz2() { pour(benz2); }
    void Benz3() { pour(benz3); }
    void Benz4() { pour(benz4); }
    void b1Fire() { burn(b1, benz1, f1); }
    void b2Fire() { burn(b2, benz2, f2); }
    void b3Fire() { burn(b3, benz3, f3); }
    void b4Fire() { burn(b4, benz4, f4); }

private:
    void pour(bool& benz);
    void burn(SceneObject* pile, bool benz, bool& burnt);
};

void Level025Controller::hideB5() {
    const Vec3 p = b5->localPosition();
    // Shifts by 3 along local x from wherever b5 stands, so x = 1 ends at 4.
    Tween::moveLocal(b5, Vec3(p.x + 3, p.y, p.z), 0.5f);
    level::play(b5);
    if (auto* e = barel->get<Entity>()) e->clickToPickUpTurnOn();
    if (SceneObject* item = level::activeItem())
        if (auto* e = item->get<Entity>()) e->remove();
}

void Level025Controller::pour(bool& benz) {
    benz = true;
    level::play(barel);
}

// burnt refers to one of f1 to f4, so it has to be set before the check at the end; otherwise the
// fourth heap would not count itself and the exit would stay shut.
void Level025Controller::burn(SceneObject* pile, bool benz, bool& burnt) {
    if (!benz) return;
    burnt = true;
    // The previous burn faded this shared flame to alpha 0, so it is made opaque again first.
    if (auto* s = fire->get<Sprite>()) s->color = Color{1, 1, 1, 1};
    const Vec3 at = pile->position();
    // Only x and y come from the heap; the flame keeps its own depth.
    fire->setPosition(Vec3(at.x, at.y, fire->position().z));
    Tween::color(fire, Color{1, 1, 1, 0}, 1.0f);
    if (auto* c = pile->get<Collider2D>()) c->setEnabled(false);
    Tween::color(pile, Color{1, 1, 1, 0}, 1.0f);
    level::play(fire);
    if (f1 && f2 && f3 && f4) level::openExit(1.0f);
}

}  // namespace lk

using lk::Level025Controller;
LK_CLASS(Level025Controller, lk::Component);
LK_FIELDS(Level025Controller, b1, b2, b3, b4, b5, barel, fire, benz1, benz2, benz3, benz4, f1, f2, f3, f4);
LK_REQUIRED(Level025Controller, b1, b2, b3, b4, b5, barel, fire);
LK_OPS(Level025Controller, hideB5, Benz1, Benz2, Benz3, Benz4, b1Fire, b2Fire, b3Fire, b4Fire);
