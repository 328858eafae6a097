#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class Inventory;
class Sprite;

// An item that can be picked up into the inventory bar and dropped on scene objects.
class Entity : public Component {
public:
    bool clickToPickUp = true;
    bool soundOnAction = true;
    bool useCustomSound = false;
    bool scaleOnTouchDown = false;
    bool isDragged = false;
    Vec2 dragOffset{0, 0};
    bool isDragPosItem = false;

    // Picks the item up into the first free slot; false when it is already in the bar or the
    // bar is full (the item then keeps its former active flag).
    bool PickUp();
    void pickUp() { PickUp(); }
    // Takes the item being dropped out of the bar and back into the scene (hidden).
    bool removeFromInventory();
    void remove() { removeFromInventory(); }
    void clickToPickUpTurnOn() { clickToPickUp = true; }
    void clickToPickUpTurnOff() { clickToPickUp = false; }
    bool merge(Entity* entity);
    void putTooPosition(Vec3 vec);

    bool isPossiblePickUp();
    bool IsInInventory() const { return isInInventory; }
    // Untouchable items keep their collider but with an empty box, so hit tests pass through.
    void setTouchable(bool on);

    Inventory* inventory();
    Sprite* sprite();
    // The box size saved while the item is untouchable ((0, 0) before the first time).
    Vec2 savedSize() const { return size; }

    void OnTouchClick();
    void onCreate() override;
    void onCopied() override;

private:
    Inventory* inv = nullptr;
    bool isInInventory = false;
    Vec2 size{0, 0};
    Sprite* spriteRenderer = nullptr;
    // Leaving the bar without the remove message: back into the scene's physics and draw order.
    void leaveBar();
};

}  // namespace lk
