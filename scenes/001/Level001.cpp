#include "scenes/001/Level001.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/inventory/Inventory.h"
#include "scripts/levels/main/Exit.h"

namespace lk {

namespace {
void itemsTrigger(const char* name) { engine().find("Items")->get<Animator>()->setTrigger(name); }
bool drawn(SceneObject* o) { return o->get<Sprite>()->drawn(); }
}  // namespace

void DeskLevel001::OnTouchDown() {
    if (!drawn(object())) return;
    if (auto* a = object()->get<AudioSource>()) a->play();
    itemsTrigger("deskTouchDown");
}

void DeskLevel001::OnTouchUp() {
    if (!drawn(object())) return;
    itemsTrigger("deskTouchUp");
    if (auto* a = object()->get<AudioSource>()) a->play();
}

void Level001Listener::showDesk1() { desk1->get<Sprite>()->setDrawn(true); }

void Level001Listener::showDesk2() {
    if (!drawn(desk1)) return;  // nothing to prop up yet
    desk2->get<Sprite>()->setDrawn(true);
    desk2->get<BoxCollider2D>()->setEnabled(true);
    SceneObject* item = engine().find("Inventory")->get<Inventory>()->getActiveEntity();
    if (item) item->get<Entity>()->remove();
}

void Level001Listener::showNose() {
    nose->get<Sprite>()->setDrawn(true);
    nose->get<BoxCollider2D>()->setEnabled(false);
    itemsTrigger("hideSfincs");
    engine().find("Exit")->get<Exit>()->openDelayed_1();
}

}  // namespace lk

using lk::DeskLevel001;
using lk::Level001Listener;
LK_CLASS(DeskLevel001, lk::Component);
LK_OPS(DeskLevel001, OnTouchDown, OnTouchUp);
LK_CLASS(Level001Listener, lk::Component);
LK_FIELDS(Level001Listener, desk1, desk2, nose);
LK_OPS(Level001Listener, showDesk1, showDesk2, showNose);
