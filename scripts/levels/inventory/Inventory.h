#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class Entity;

// One place of the inventory bar. The touch engine sends it every message of a touch that
// began on it, so it drags its item out, drops it on what lies under the release point and
// puts it back.
class InventorySlot : public Component {
public:
    static inline int LAYER_DEFAULT = 0;
    static inline int LAYER_GUI = 30;

    float size = 70;
    Entity* entity = nullptr;
    bool isActive = false;
    Vec3 touchDragStartPos{0, 0, 0};
    Vec3 entitySceneScale{1, 1, 1};
    Vec3 entityInvScale{1, 1, 1};

    void push(Entity* e);
    Entity* get() const { return entity; }
    bool isEmpty() const { return entity == nullptr; }
    Entity* remove();
    bool IsActive() const { return isActive; }

    void OnTouchDown();
    void OnTouchDrag(Vec2 point);
    void OnTouchUp(Vec2 point);
    void onCopied() override;

    static constexpr const char* pushClipName = "pushToInventory";

private:
    int finger_ = -1;  // the finger that pressed this slot (device input)
    Vec2 pointer(Vec2 fallback) const;
    void playOwnSound();
};

// The inventory bar: the slots of its active children, filled and searched in that order.
class Inventory : public Component {
public:
    bool push(Entity* entity);
    SceneObject* getActiveEntity() const;
    SceneObject* removeActiveEntity();
    bool isPossiblePickUp() const;

    const std::vector<InventorySlot*>& getSlots() const { return slots; }
    InventorySlot* activeSlot() const;
    // The slot holding the item whose object has this name, or none.
    InventorySlot* slotOf(const std::string& itemName) const;

    void onCreate() override;
    void onCopied() override;

private:
    std::vector<InventorySlot*> slots;
};

}  // namespace lk
