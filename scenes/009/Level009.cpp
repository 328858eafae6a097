#include "scenes/009/Level009.h"
#include <cmath>
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "scripts/levels/inventory/Inventory.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

namespace {
bool shown(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* s = o->get<Sprite>();
    return s && s->drawn();
}
void removeActiveItem() {
    if (SceneObject* bar = engine().find("Inventory"))
        if (auto* inv = bar->get<Inventory>()) inv->removeActiveEntity();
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
    if (auto* a = object()->get<AudioSource>()) a->play();
    if (scene) Tween::rotateLocal(scene, Vec3(0, 0, 10), 0.1f);
    for (SceneObject* o : {stoun, dinamit1, dinamit2})
        if (o) Tween::color(o, Color{1, 1, 1, 0}, 0.1f);
}

void Bomb009::fire2() {
    for (SceneObject* o : {stoun, fire_1, fire_2, dinamit1, dinamit2}) setActive(o, false);
    if (scene) Tween::rotateLocal(scene, Vec3(0, 0, 0), 0.1f);
    if (SceneObject* e = engine().find("Exit"))
        if (auto* exit = e->get<Exit>()) exit->openDelayed_1();
}

// --- Sand009 ---

void Sand009::OnTouchDown(Vec2 pos) {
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
        sand->setPosition(sand->position() + Vec3(dx / 5, std::fabs(dx) / 10, 0));
    }
    oldPos = pos;
    if (!sand || !sand->activeSelf()) return;
    float x = sand->position().x;
    if (x <= 2 && x >= -2) return;
    if (sandAudio) sandAudio->play();
    sand->setActive(false);
    Vec3 p = object()->localPosition();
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
    if (!shown(dinamit1) || !shown(dinamit2)) return;
    setActive(fire1, true);
    setActive(fire2, true);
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
