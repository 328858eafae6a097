#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "scripts/levels/EventListener.h"
#include "scripts/levels/TouchListener.h"
#include "scripts/levels/TouchMethod.h"

namespace lk {

class Entity;

// Takes the item just dropped out of the bar and shows it at a world position.
class EntityPutInPosition : public Component {
public:
    Vec3 position{0, 0, 0};
    void removeFromInventoryInPossition();
    void execute() { removeFromInventoryInPossition(); }
    SceneObject* lastEntity() const { return entity; }
    void onCopied() override { entity = nullptr; }

private:
    SceneObject* entity = nullptr;
};

// Accepts one inventory item dropped on its object.
class InventoryListener : public TouchListener {
public:
    Entity* requiredItem = nullptr;
    bool removeAfterUsage = false;
    bool playInventorySound = false;

    void OnInventoryClick(Entity* entity);
    // Taps never run the list of this listener.
    void OnTouchClick() {}
    void OnTouchDown() {}
};

// Accepts one interaction item released over its object.
class ItemListener : public TouchListener {
public:
    SceneObject* requirementItem = nullptr;
    bool hideItem = false;
    bool disableCollider = true;
    bool playItemSound = false;
    bool playListenerSound = false;

    void OnItemTouch(SceneObject* item);
    void OnTouchClick() {}
    void OnTouchDown() {}
};

// Hands an item over to the bar when its object is touched.
class PickUpInventory : public Component {
public:
    Entity* entity = nullptr;
    Vec3 entityPosition{0, 0, 0};
    bool hideAfterPickUp = true;
    TouchMethod touchMethod = TouchMethod::OnTouchClick;
    bool isLocked = false;

    void OnTouchClick() { on(TouchMethod::OnTouchClick); }
    void OnTouchDown() { on(TouchMethod::OnTouchDown); }

private:
    void on(TouchMethod m);
};

// Runs its list when the item it sits on has entered the bar.
class OnInventoryPickUpListener : public EventListener {
public:
    void OnInventoryPickUp() { executeEvents(); }
};

}  // namespace lk
