/*
 * Plays out a chain of steps: sweep a sand heap away, fill two holes with dynamite, light it and
 * blow up the rock. Sand009 lowers the heap and finally activates the two dynamite objects.
 * ShowDinamit009 marks a hole as filled by drawing its sprite, so the sprites themselves hold the
 * progress and shown() reads it. Lighting shows the fires and then calls Bomb009, whose blast runs
 * as fire1() and fire2() 0.1 s apart and opens the exit.
 */
#include <cmath>
#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

class AudioSource;

// The rock in front of the door: blown away once both sticks are in place and lit.
class Bomb009 : public Component {
public:
    SceneObject* scene = nullptr;  // everything that shakes with the blast
    SceneObject* stoun = nullptr;
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    SceneObject* fire_1 = nullptr;
    SceneObject* fire_2 = nullptr;

    void fireBomb();
    void fire1();
    void fire2();
};

// The sand heap over the dynamite holes: each sideways sweep throws sand off and lowers it.
class Sand009 : public Component {
public:
    SceneObject* sand = nullptr;  // the sand flying off
    Vec2 oldPos{0, 0};
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    AudioSource* sandAudio = nullptr;

    void OnTouchDown(Vec2 pos);
    void OnTouchDrag(Vec2 pos);
    void disableObj();
};

// A hole for a stick of dynamite: takes a stick, and lights both once both are in.
class ShowDinamit009 : public Component {
public:
    SceneObject* fire1 = nullptr;
    SceneObject* fire2 = nullptr;
    SceneObject* dinamit1 = nullptr;
    SceneObject* dinamit2 = nullptr;
    SceneObject* bomb = nullptr;

    void start() override;
    void showDinamit();
    void fireDinamit();
    void fireBomb();
};

namespace {
// A stick counts only if its object is active in the hierarchy and its sprite is drawn, so an
// uncovered but empty hole fails. Null counts as not shown.
bool shown(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* s = o->get<Sprite>();
    return s && s->drawn();
}
void removeActiveItem() {
    level::useUpItem();
}
void setActive(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// --- Bomb009 ---

void Bomb009::fireBomb() {
    if (!shown(dinamit1) || !shown(dinamit2)) return;
    fire1();
    invokeLater("fire2", 0.1f);
}

void Bomb009::fire1() {
    level::play(object());
    if (scene) Tween::rotateLocal(scene, Vec3(0, 0, 10), 0.1f);
    for (SceneObject* o : {stoun, dinamit1, dinamit2})
        if (o) Tween::color(o, Color{1, 1, 1, 0}, 0.1f);
}

void Bomb009::fire2() {
    // Runs once the 0.1 s fade and tilt of fire1() have had their time; a shorter delay would cut
    // them off.
    for (SceneObject* o : {stoun, fire_1, fire_2, dinamit1, dinamit2}) setActive(o, false);
    // Turns back to zero, not to a saved angle, so scene has to rest at zero rotation.
    if (scene) Tween::rotateLocal(scene, Vec3(0, 0, 0), 0.1f);
    level::openExit(1.0f);
}

// --- Sand009 ---

void Sand009::OnTouchDown(Vec2 pos) {
    // Each touch starts the sand at x = 0 again, so the limit of 2 in OnTouchDrag() measures the
    // net sweep of this touch alone.
    if (sand) {
        sand->setActive(true);
        Vec3 p = sand->position();
        sand->setPosition(Vec3(0, 0, p.z));
    }
    oldPos = pos;
}

void Sand009::OnTouchDrag(Vec2 pos) {
    if (sand && sand->activeSelf()) {
        float dx = pos.x - oldPos.x;
        // The sideways part keeps its sign, the rise does not: dragging +5 and then -5 brings x
        // back but lifts the sand by 0.5 + 0.5 = 1.
        sand->setPosition(sand->position() + Vec3(dx / 5, std::fabs(dx) / 10, 0));
    }
    oldPos = pos;
    if (!sand || !sand->activeSelf()) return;
    float x = sand->position().x;
    // A sweep must come to more than 10 units one way, as 10 / 5 is exactly 2 and still inside.
    if (x <= 2 && x >= -2) return;
    if (sandAudio) sandAudio->play();
    // Inactive sand ignores the rest of the drag, so one touch lowers the heap at most once.
    sand->setActive(false);
    Vec3 p = object()->localPosition();
    // World height picks the step, but the local position is moved. If both are equal and start at
    // 0.5, two sweeps give -1.0 and -2.5; the third finds the heap below -2, sinks it 2 more and
    // removes it.
    if (object()->position().y > -2) {
        Tween::moveLocal(object(), Vec3(p.x, p.y - 1.5f, p.z), 0.3f);
    } else {
        Tween::moveLocal(object(), Vec3(p.x, p.y - 2.0f, p.z), 0.3f);
        invokeLater("disableObj", 0.3f);
    }
}

void Sand009::disableObj() {
    object()->setActive(false);
    setActive(dinamit1, true);
    setActive(dinamit2, true);
}

// --- ShowDinamit009 ---

void ShowDinamit009::start() { bomb = engine().find("Bomb"); }

void ShowDinamit009::showDinamit() {
    auto* s = object()->get<Sprite>();
    if (!s || s->drawn()) return;  // a stick is in already: the item goes back to the bar
    removeActiveItem();
    s->setDrawn(true);
}

void ShowDinamit009::fireDinamit() {
    // Returns before the item is used up, so lighting too early costs nothing.
    if (!shown(dinamit1) || !shown(dinamit2)) return;
    setActive(fire1, true);
    setActive(fire2, true);
    // Names this class's own fireBomb(), which passes the call on to the method of the same name
    // in Bomb009.
    invokeLater("fireBomb", 0.3f);
    removeActiveItem();
}

void ShowDinamit009::fireBomb() {
    if (bomb)
        if (auto* b = bomb->get<Bomb009>()) b->fireBomb();
}

}  // namespace lk

using lk::Bomb009;
using lk::Sand009;
using lk::ShowDinamit009;
LK_CLASS(Bomb009, lk::Component);
LK_FIELDS(Bomb009, scene, stoun, dinamit1, dinamit2, fire_1, fire_2);
LK_OPS(Bomb009, fireBomb, fire1, fire2);
LK_CLASS(Sand009, lk::Component);
LK_FIELDS(Sand009, sand, oldPos, dinamit1, dinamit2, sandAudio);
LK_OPS(Sand009, OnTouchDown, OnTouchDrag, disableObj);
LK_CLASS(ShowDinamit009, lk::Component);
LK_FIELDS(ShowDinamit009, fire1, fire2, dinamit1, dinamit2);
LK_OPS(ShowDinamit009, showDinamit, fireDinamit, fireBomb);
