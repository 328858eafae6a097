/*
 * Keeps picked-up items in a row of slots and lets the player drag one from its slot onto the
 * scene. The bar places an item in its first empty slot, which reparents it, works out a fitting
 * scale and animates it into place. A press marks the slot active, a drag moves the item and
 * notifies what lies beneath, and a release recentres the item and sends OnInventoryClick to the
 * object under the point. The active flag links both classes: getActiveEntity and
 * removeActiveEntity find an item only between the press and the end of that release.
 */
#include "scripts/levels/inventory/Inventory.h"
#include <algorithm>
#include <cfloat>
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/ScriptHooks.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/managers/ExtraManager.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

namespace {

// World bounds of everything an object draws (its own sprite, else its children's).
bool drawnBounds(SceneObject* o, Vec2& mn, Vec2& mx) {
    // With no sprite found the result is false and mn and mx stay unwritten, so callers must test
    // it before using them.
    bool any = false;
    std::vector<Sprite*> sprites;
    if (auto* s = o->get<Sprite>()) sprites.push_back(s);
    else o->collectInChildren<Sprite>(sprites);
    // The first box is taken as it is and later ones widen it: (0,0)-(1,1) joined with
    // (2,-1)-(3,0.5) gives (0,-1)-(3,1).
    for (Sprite* s : sprites) {
        Vec2 a, b;
        s->worldBounds(a, b);
        if (!any) { mn = a; mx = b; any = true; }
        else { mn = glm::min(mn, a); mx = glm::max(mx, b); }
    }
    return any;
}

Vec3 worldPointOf(Vec2 screen) { return Camera::main()->screenToWorld(screen, 0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// slots

void InventorySlot::onCopied() {
    entity = nullptr;
    isActive = false;
    finger_ = -1;
}

void InventorySlot::push(Entity* e) {
    if (!e) return;
    SceneObject* item = e->object();
    item->setLocalScale(Vec3(1, 1, 1));
    item->layer = LAYER_GUI;
    item->setParent(object(), true);
    entity = e;
    // Read after the parent change, so this is the scale relative to the slot; remove() and
    // OnTouchDown apply it while the item is still a child of the slot.
    entitySceneScale = item->localScale();

    Vec2 mn, mx;
    float s = 1;
    if (drawnBounds(item, mn, mx)) {
        // The longer side decides, so the item keeps its proportions: 1.4 by 0.7 world units count
        // as 140 by 70, and a size of 70 gives a scale of 0.5. Without a drawable area the scale
        // stays 1.
        float w = (mx.x - mn.x) * 100, h = (mx.y - mn.y) * 100;
        if (std::max(w, h) > 0) s = size / std::max(w, h);
    }
    entityInvScale = Vec3(s, s, 1);

    // Pop to twice the size, then fly into the slot's centre while shrinking to the bar scale.
    Vec3 p = item->localPosition();
    // The item holds its place for 0.2 s while growing, reaches the centre at 0.6 s and the bar
    // scale at 0.7 s. Position keys are local, so 0 means the slot's own origin.
    AnimClip clip = AnimClip::build(0.7f);
    for (const char* axis : {"x", "y"}) {
        float v = axis[0] == 'x' ? p.x : p.y;
        clip.key(axis, 0.0f, v, Interp::Flat).key(axis, 0.2f, v, Interp::Flat).key(axis, 0.6f, 0.0f, Interp::Flat);
    }
    clip.key("z", 0.0f, p.z, Interp::Flat).key("z", 0.3f, 0.0f, Interp::Flat);
    for (const char* axis : {"scale.x", "scale.y"})
        clip.key(axis, 0.0f, 1.0f, Interp::Flat)
            .key(axis, 0.2f, 2.0f, Interp::Flat)
            .key(axis, 0.3f, 2.0f, Interp::Flat)
            .key(axis, 0.7f, s, Interp::Flat);
    clip.key("scale.z", 0.0f, 1.0f, Interp::Flat);
    Animator* anim = item->get<Animator>();
    if (!anim) anim = item->add<Animator>();
    anim->playClip(pushClipName, clip);
}

Entity* InventorySlot::remove() {
    if (!entity) return nullptr;
    Entity* e = entity;
    SceneObject* item = e->object();
    // A pop-in still running would keep steering the item after it left the slot.
    if (auto* anim = item->get<Animator>(); anim && anim->isInState(pushClipName))
        anim->playClip(pushClipName, AnimClip::build(0));
    item->layer = LAYER_DEFAULT;
    // Scale goes back before the parent is cleared, because it was measured under the slot.
    item->setLocalScale(entitySceneScale);
    item->setParent(nullptr, true);
    e->setTouchable(true);
    // The item leaves hidden; a caller that wants it seen must activate it afterwards, as
    // EntityPutInPosition does.
    item->setActive(false);
    entity = nullptr;
    return e;
}

// On a device only the finger that pressed this slot counts, so a second finger cannot pull the
// item away. The fallback is used once that finger is no longer in the touch list.
Vec2 InventorySlot::pointer(Vec2 fallback) const {
    const Input& in = engine().input();
    if (ExtraManager::isDesktop()) return in.mousePosition();
    for (const Touch& t : in.touches())
        if (t.fingerId == finger_) return t.position;
    return fallback;
}

void InventorySlot::playOwnSound() {
    if (auto* a = object()->get<AudioSource>()) a->play();
}

void InventorySlot::OnTouchDown() {
    if (isEmpty()) return;
    if (!ExtraManager::isDesktop()) {
        // The finger that just landed nearest this slot is the one dragging it.
        Vec2 here = Camera::main()->worldToScreen(object()->position());
        float best = FLT_MAX;
        finger_ = -1;
        // Only touches that began this frame compete, by screen distance: of two landing 40 and
        // 300 pixels away, the first is taken. If none began, finger_ stays -1.
        for (const Touch& t : engine().input().touches()) {
            if (t.phase != TouchPhase::Began) continue;
            float d = glm::length(t.position - here);
            if (d < best) { best = d; finger_ = t.fingerId; }
        }
    }
    isActive = true;
    playOwnSound();
    // Keeps the grip offset so the item does not jump under the pointer: a slot at x 5 pressed at
    // 5.2 stores -0.2, and a drag to 6 puts the item at 5.8.
    touchDragStartPos = object()->position() - worldPointOf(pointer(Camera::main()->worldToScreen(object()->position())));
    if (entity->scaleOnTouchDown) entity->object()->setLocalScale(entitySceneScale);
}

void InventorySlot::OnTouchDrag(Vec2 point) {
    if (isEmpty()) return;
    SceneObject* item = entity->object();
    item->setPosition(worldPointOf(pointer(point)) + touchDragStartPos);
    if (!entity->isDragged) return;
    // dragOffset is in world units, so it is added before converting to screen space; otherwise
    // the touch point itself is tested.
    Vec2 test = entity->isDragPosItem
                    ? Camera::main()->worldToScreen(item->position() + Vec3(entity->dragOffset, 0))
                    : point;
    if (SceneObject* under = ExtraManager::Instance()->hitThroughObject(test, item))
        under->send("OnInventoryDrag", static_cast<Component*>(entity));
}

void InventorySlot::OnTouchUp(Vec2 point) {
    if (isEmpty()) {
        isActive = false;
        return;
    }
    Entity* e = entity;
    SceneObject* item = e->object();
    if (e->scaleOnTouchDown) item->setLocalScale(entityInvScale);
    SceneObject* under = ExtraManager::Instance()->hit(point);
    // Recentred before the message goes out, so a receiver that takes the item out and places it
    // elsewhere has the last word on its position.
    item->setLocalPosition(Vec3(0, 0, 0));
    if (under) {
        if (e->soundOnAction) {
            AudioSource* own = e->useCustomSound ? item->get<AudioSource>() : nullptr;
            if (own) own->play();
            else playOwnSound();
        }
        // The receiver runs while this slot is active, so it can take the item out of the bar.
        under->send("OnInventoryClick", static_cast<Component*>(e));
    }
    // Cleared only after the send, since removeActiveEntity looks for the active slot; the
    // receiver may also have destroyed this one.
    if (!destroyed()) isActive = false;
    finger_ = -1;
}

// ---------------------------------------------------------------------------------------------
// the bar

void Inventory::onCreate() {
    // Slots under children that are inactive at this moment are left out and can't be filled later
    // unless onCreate runs again.
    slots.clear();
    for (SceneObject* ch : object()->children())
        if (ch->activeSelf()) ch->collectInChildren<InventorySlot>(slots);
    if (SceneObject* label = engine().findAny("door_number"))
        if (auto* t = label->get<Text>())
            t->text = "DOOR " + std::to_string(ScenesManager::getIdByLevelName(ScenesManager::Instance()->getCurrentLevelName()));
}

// A list carried over into a copy would point at the slots of the source bar.
void Inventory::onCopied() { slots.clear(); }

// False means nothing changed: the entity was null, already held, or no slot was free. The bar's
// sound plays only on success.
bool Inventory::push(Entity* entity) {
    if (!entity) return false;
    // An item sits in one slot only; a second push would leave the first slot pointing at it.
    for (InventorySlot* s : slots)
        if (s->get() == entity) return false;
    for (InventorySlot* s : slots) {
        if (!s->isEmpty()) continue;
        s->push(entity);
        if (auto* a = object()->get<AudioSource>()) a->play();
        return true;
    }
    return false;
}

bool Inventory::isPossiblePickUp() const {
    return std::any_of(slots.begin(), slots.end(), [](InventorySlot* s) { return s->isEmpty(); });
}

InventorySlot* Inventory::activeSlot() const {
    for (InventorySlot* s : slots)
        if (s->isActive) return s;
    return nullptr;
}

SceneObject* Inventory::getActiveEntity() const {
    InventorySlot* s = activeSlot();
    return s && s->get() ? s->get()->object() : nullptr;
}

// Null when no slot is active or the active one is already empty, so a second call during the same
// drop does no harm.
SceneObject* Inventory::removeActiveEntity() {
    InventorySlot* s = activeSlot();
    if (!s) return nullptr;
    Entity* e = s->remove();
    return e ? e->object() : nullptr;
}

InventorySlot* Inventory::slotOf(const std::string& itemName) const {
    for (InventorySlot* s : slots)
        if (s->get() && s->get()->object()->name == itemName) return s;
    return nullptr;
}

// Input scripts ("use ITEM on OBJ") drag from the slot holding the item.
static const bool slotHookInstalled = [] {
    // The bar is looked up on each call rather than stored, so the hook holds no pointer to a bar
    // from an earlier scene.
    scriptHooks().inventorySlotOf = [](const std::string& item) -> SceneObject* {
        SceneObject* o = engine().find("Inventory");
        Inventory* bar = o ? o->get<Inventory>() : nullptr;
        InventorySlot* s = bar ? bar->slotOf(item) : nullptr;
        return s ? s->object() : nullptr;
    };
    return true;
}();

}  // namespace lk

using lk::Inventory;
using lk::InventorySlot;
LK_CLASS(InventorySlot, lk::Component);
LK_FIELDS(InventorySlot, size);
// Callable by name like the other operations, but the answer is discarded here.
LK_OP_FN(InventorySlot, "isEmpty", 0, [](InventorySlot& s, const lk::Arg&) { s.isEmpty(); });
LK_OPS(InventorySlot, push, remove, OnTouchDown, OnTouchDrag, OnTouchUp);
LK_CLASS(Inventory, lk::Component);
LK_OPS(Inventory, push);
LK_OP_FN(Inventory, "getActiveEntity", 0, [](Inventory& inv, const lk::Arg&) { inv.getActiveEntity(); });
LK_OPS(Inventory, removeActiveEntity);
