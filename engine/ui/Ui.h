#pragma once
// The UI toolkit: canvases of 480 x 800 units centred on the screen, rectangles (widgets),
// images, buttons, scroll views. UI objects are the descendants of an object carrying a Canvas;
// their local positions are canvas units relative to their parent. An object's own rotation
// turns its image, label and text, and the rect it is hit in, about its position; its
// children are placed unturned.
// The UI has its own hit test, separate from the world's physics hit test: canvases with a
// higher sorting order are on top, and within a canvas later siblings are on top of earlier
// ones and children on top of their parent.
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Types.h"

namespace lk {

class Canvas : public Component {
public:
    static constexpr float width = 480, height = 800;
    int sortingOrder = 0;
    void onCreate() override;
    void update() override;  // the first live canvas runs the UI input pass of the frame
};

// The rectangle of a UI object. Only objects with a widget whose raycastTarget is on take
// part in hit testing; plain containers without one never block anything.
class Widget : public Component {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};  // 0..1 inside the rect; the object's position sits there
    bool raycastTarget = true;
    // Rect in canvas units (origin at the canvas centre); false when not under a canvas.
    bool canvasRect(Vec2& min, Vec2& max) const;
    bool contains(Vec2 canvasPoint) const;
};

enum class ImageShape { Rect, RoundRect, Ellipse };

// A coloured shape with an optional label, or a picture ("svg") tinted by its colour.
class Image : public Widget {
public:
    ImageShape shape = ImageShape::Rect;
    std::string picture;  // resolved SVG path; drawn in place of the shape when set
    Color color{1, 1, 1, 1};
    float radius = 12;  // corner radius of a rounded rect, canvas units
    Color outline{0, 0, 0, 0};
    float outlineWidth = 2;
    std::string label;
    Color labelColor{0.1f, 0.1f, 0.1f, 1};
    float labelSize = 28;
    // Fill colour after the tint of a button or toggle on the same object.
    Color drawColor() const;
};

enum class ButtonState { Normal, Pressed, Disabled };

// A click target. A click sends the message "OnClick" to its object (every component with
// that operation), then runs onClick. A click is a press and a release over the same button.
class Button : public Component {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList onClick;

    ButtonState state() const;
    Color tint() const;
    bool pressed() const { return pressed_; }
    // What a click does (the UI pass and ui::clickAt call it after their hit test).
    // False when the button is not interactable.
    bool performClick();
    void onCopied() override { pressed_ = false; }

private:
    friend struct UiAccess;
    bool pressed_ = false;
};

// Drags its content object inside its own rect (its Widget), clamped so that the content
// covers the view; content smaller than the view stays pinned to the top / left.
class ScrollView : public Component {
public:
    SceneObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    void start() override;
    // Back to where the content was at start.
    void resetPosition();
    // The beginning of the content in view: its top edge on the view's top (its left edge on
    // the left when it scrolls sideways). Content smaller than the view stays pinned as a drag
    // would leave it.
    void scrollToStart();
    // Content moved by a wheel or a drag step (canvas units; positive y shows what lies lower).
    void scrollBy(Vec2 delta);
    // Content placed at start + delta (canvas units), then clamped.
    void dragTo(Vec3 startLocal, Vec2 delta);
    Vec3 startPosition() const { return start_; }
    void onCopied() override { started_ = false; }

private:
    Vec3 clamp(Vec3 p) const;
    Vec3 start_{0, 0, 0};
    bool started_ = false;
};

class DrawList;

namespace ui {

// The root canvas an object belongs to (nullptr when it is no UI object).
Canvas* canvasOf(const SceneObject* o);
// Position and scale of an object in its canvas (canvas units, origin at the centre).
bool canvasPlacement(const SceneObject* o, Vec2& pos, Vec2& scale);
Vec2 screenToCanvas(Vec2 screen);
Vec2 canvasToScreen(Vec2 canvas);
// Topmost UI object with a raycast widget under a screen point (logical pixels), or nullptr.
SceneObject* hitTest(Vec2 screen);
bool pointerOverUi(Vec2 screen);
// The object that takes a click for a hit object: the nearest enabled Button or Toggle on it
// or above it inside the canvas.
SceneObject* clickTarget(SceneObject* hit);
// A click at a screen point through the UI hit test (press and release at once). Returns
// whether a button or toggle took it.
bool clickAt(Vec2 screen);
// Where to put the pointer to reach an object: the centre of a UI object's rect, or the
// screen projection of a world object's position through the main camera.
Vec2 screenPointOf(SceneObject* o);
// Movement (logical pixels) after which a press on a scroll view becomes a drag.
inline constexpr float dragThreshold = 10;
// Canvas units a scroll view moves for one notch of the mouse wheel.
inline constexpr float wheelStep = 40;
// Adds every canvas's contents to a draw list (the draw list's UI provider calls it).
void drawCanvases(DrawList& dl);
// Forget pointer state (held presses and drags).
void resetPointers();

}  // namespace ui
}  // namespace lk
