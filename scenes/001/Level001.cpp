#include "engine/Game.h"
#include "scripts/levels/Level.h"

namespace lk {

// The seesaw plank: pressing and releasing it drives the shared animation on "Items".
class DeskLevel001 : public Component {
public:
    void OnTouchDown();
    void OnTouchUp();
};

// The plank is laid, then propped on the log from the inventory; the nose back on the
// sphinx sends it away and opens the door.
class Level001Listener : public Component {
public:
    SceneObject* desk1 = nullptr;
    SceneObject* desk2 = nullptr;
    SceneObject* nose = nullptr;

    void showDesk1();
    void showDesk2();
    void showNose();
};

namespace {
void itemsTrigger(const char* name) {
    SceneObject* items = engine().find("Items");
    if (Animator* a = items ? items->get<Animator>() : nullptr) a->setTrigger(name);
}
bool drawn(SceneObject* o) {
    Sprite* s = o->get<Sprite>();
    return s && s->drawn();
}
void show(SceneObject* o) {
    if (Sprite* s = o->get<Sprite>()) s->setDrawn(true);
}
void touchable(SceneObject* o, bool on) {
    if (auto* c = o->get<BoxCollider2D>()) c->setEnabled(on);
}
}  // namespace

void DeskLevel001::OnTouchDown() {
    if (!drawn(object())) return;
    level::play(object());
    itemsTrigger("deskTouchDown");
}

void DeskLevel001::OnTouchUp() {
    if (!drawn(object())) return;
    itemsTrigger("deskTouchUp");
    level::play(object());
}

void Level001Listener::showDesk1() { show(desk1); }

void Level001Listener::showDesk2() {
    if (!drawn(desk1)) return;  // nothing to prop up yet
    show(desk2);
    touchable(desk2, true);
    if (SceneObject* item = level::activeItem()) level::removeItem(item);
}

void Level001Listener::showNose() {
    show(nose);
    touchable(nose, false);
    itemsTrigger("hideSfincs");
    level::openExit(1.0f);
}

}  // namespace lk

using lk::DeskLevel001;
using lk::Level001Listener;
LK_CLASS(DeskLevel001, lk::Component);
LK_OPS(DeskLevel001, OnTouchDown, OnTouchUp);
LK_CLASS(Level001Listener, lk::Component);
LK_FIELDS(Level001Listener, desk1, desk2, nose);
LK_REQUIRED(Level001Listener, desk1, desk2, nose);
LK_OPS(Level001Listener, showDesk1, showDesk2, showNose);
