#pragma once
// Sprites are vector shapes (rectangle, rounded rectangle, ellipse, polygon, line) with fill and
// outline colours and an optional text label, or an image file. The component's enabled flag
// is the drawn flag.
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

enum class Shape { None, Rect, RoundRect, Ellipse, Polygon, Line, Image };

class Sprite : public Component {
public:
    Shape shape = Shape::None;
    Vec2 size{1, 1};              // rect, round rect, ellipse, image: width and height
    float radius = 0.15f;         // corner radius of a rounded rectangle
    std::vector<Vec2> points;     // polygon and line, in local units
    Color color{1, 1, 1, 1};      // fill (tint for images)
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.04f;
    std::string label;            // short text drawn on the shape
    Color labelColor{0.1f, 0.1f, 0.1f, 1};
    float labelSize = 0.3f;       // world units
    std::string image;            // PNG under the game folder, for Shape::Image
    int sortingOrder = 0;
    Color materialColor{1, 1, 1, 1};  // render material colour, multiplied with color
    bool flipX = false, flipY = false;

    bool drawn() const { return enabled(); }
    void setDrawn(bool on) { setEnabled(on); }
    // Local extent of the shape (centre and size), before the object's scale.
    Vec2 localCenter() const;
    Vec2 localSize() const;
    // World axis-aligned bounds (min, max) in x/y.
    void worldBounds(Vec2& min, Vec2& max) const;
    // Drawn and inside the main camera's view.
    bool isVisible() const;
};

// The orthographic main camera: 10 world units tall over the 480 x 800 portrait screen.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;   // half the view height in world units
    Color background{0.12f, 0.12f, 0.14f, 1};
    static constexpr float screenWidth = 480, screenHeight = 800;
    float aspectRatio = screenWidth / screenHeight;  // view width to height
    float aspect() const { return aspectRatio; }
    Vec2 worldToScreen(const Vec3& w) const;
    Vec3 screenToWorld(const Vec2& s, float z = 0) const;
    // World rectangle the camera sees.
    void viewRect(Vec2& min, Vec2& max) const;
    Vec3 eye() const;
    // The camera of the scene (first enabled Camera, tagged "MainCamera" preferred), or a
    // default one at (0, 0, -10) when the scene has none.
    static Camera* main();
};

}  // namespace lk
