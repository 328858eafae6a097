/*
 * Works out where a sprite lies in its own space and in the world, whether the main camera sees
 * it, and how world and screen points map to each other; the rest registers the scene-file keys of
 * both components. For visibility, the local centre and size form a box, the object's transform
 * carries it into the world, and the result is tested against the main camera's view rectangle.
 * Shape keys such as "rect" and "poly" set the shape together with its data.
 */
#include "engine/render/Sprite.h"
#include <algorithm>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Picture.h"
#include "engine/scene/SceneLoader.h"

namespace lk {

Vec2 Sprite::localCenter() const {
    // The middle of the bounding box, not the mean of the points: (0,0), (4,0), (0,2) give (2,1).
    // Other shapes are centred on the object's origin.
    if ((shape == Shape::Polygon || shape == Shape::Line) && !points.empty()) {
        Vec2 mn = points[0], mx = points[0];
        for (auto& p : points) { mn = glm::min(mn, p); mx = glm::max(mx, p); }
        return (mn + mx) * 0.5f;
    }
    return Vec2(0, 0);
}

Vec2 Sprite::localSize() const {
    if ((shape == Shape::Polygon || shape == Shape::Line) && !points.empty()) {
        Vec2 mn = points[0], mx = points[0];
        for (auto& p : points) { mn = glm::min(mn, p); mx = glm::max(mx, p); }
        Vec2 s = mx - mn;
        // A level or upright line has no extent across its length, so it gets at least
        // outlineWidth there: (0,0), (2,0) with width 0.04 give 2 by 0.04.
        if (shape == Shape::Line) s = glm::max(s, Vec2(outlineWidth, outlineWidth));
        return s;
    }
    return size;
}

void Sprite::worldBounds(Vec2& mn, Vec2& mx) const {
    Vec2 c = localCenter(), h = localSize() * 0.5f;
    Vec3 corners[4] = {{c.x - h.x, c.y - h.y, 0}, {c.x + h.x, c.y - h.y, 0}, {c.x + h.x, c.y + h.y, 0}, {c.x - h.x, c.y + h.y, 0}};
    glm::mat4 m = object()->localToWorld();
    for (int i = 0; i < 4; ++i) {
        // All four corners are transformed because rotation can make any of them the extreme one;
        // a 1 by 1 square turned 45 degrees gets bounds about 1.41 wide.
        Vec2 w = Vec2(m * glm::vec4(corners[i], 1));
        if (i == 0) { mn = mx = w; }
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
}

bool Sprite::isVisible() const {
    if (!isActiveAndEnabled() || shape == Shape::None) return false;
    Camera* cam = Camera::main();
    Vec2 vmin, vmax, bmin, bmax;
    cam->viewRect(vmin, vmax);
    worldBounds(bmin, bmax);
    // Compares boxes, not the drawn outline; touching edges count as visible.
    return bmax.x >= vmin.x && bmin.x <= vmax.x && bmax.y >= vmin.y && bmin.y <= vmax.y;
}

// A camera without an object, such as the fallback in main(), looks from (0, 0, -10).
Vec3 Camera::eye() const { return object() ? object()->position() : Vec3(0, 0, -10); }

void Camera::viewRect(Vec2& mn, Vec2& mx) const {
    Vec3 e = eye();
    // With the default size 5 and aspect 0.6 the half width is 3, so the view spans 6 by 10 around
    // the eye.
    float h = orthographicSize, w = h * aspect();
    mn = Vec2(e.x - w, e.y - h);
    mx = Vec2(e.x + w, e.y + h);
}

Vec2 Camera::worldToScreen(const Vec3& w) const {
    Vec3 e = eye();
    // 800 / 10 gives 80 by default: with the eye at the origin, (1, 2) lands at (320, 560). Screen
    // y grows with world y.
    float ppu = screenHeight / (2 * orthographicSize);  // pixels per world unit
    return Vec2((w.x - e.x) * ppu + screenWidth / 2, (w.y - e.y) * ppu + screenHeight / 2);
}

Vec3 Camera::screenToWorld(const Vec2& s, float z) const {
    Vec3 e = eye();
    float ppu = screenHeight / (2 * orthographicSize);
    return Vec3((s.x - screenWidth / 2) / ppu + e.x, (s.y - screenHeight / 2) / ppu + e.y, z);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (auto* c : engine().findComponents<Camera>()) {
        if (!c->enabled()) continue;
        // A tagged camera wins wherever it stands in the list; without one, the first enabled
        // camera is used.
        if (c->object()->tag == "MainCamera") return c;
        if (!best) best = c;
    }
    if (best) return best;
    // One instance shared by all callers, so main() does not return null and isVisible() can use
    // the result unchecked.
    static Camera fallback;
    return &fallback;
}

}  // namespace lk

// The numbers must follow the order of the Shape enum, None = 0 to Image = 6.
LK_ENUM_NAMES(lk::Shape, {"none", 0}, {"rect", 1}, {"roundrect", 2}, {"ellipse", 3}, {"polygon", 4}, {"line", 5}, {"image", 6})

using lk::Sprite;
using lk::Camera;
using lk::json;
LK_CLASS(Sprite, lk::Component);
LK_FIELDS(Sprite, shape, size, radius, points, color, outline, outlineWidth, label, labelColor, labelSize, image);
LK_NOT_NEGATIVE(Sprite, size, radius, outlineWidth);
// world units: the view is 10 tall, and a label is drawn from a font of its size
LK_RANGE(Sprite, labelSize, 0.001f, 10);
LK_FIELD_AS(Sprite, "order", sortingOrder);
LK_FIELDS(Sprite, sortingOrder, materialColor, flipX, flipY);
// Terse shape keys: "rect": [w, h], "round": [w, h], "ellipse": [w, h] or d,
// "poly": [[x, y], ...], "line": [[x, y], ...], "image": "file.png" with "size".
LK_CUSTOM_FIELD(Sprite, "rect", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Rect; s.size = lk::readSize(v, ctx); });
LK_CUSTOM_FIELD(Sprite, "round", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::RoundRect; s.size = lk::readSize(v, ctx); });
LK_CUSTOM_FIELD(Sprite, "ellipse", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Ellipse; s.size = lk::readSize(v, ctx); });
LK_CUSTOM_FIELD(Sprite, "circle", [](Sprite& s, const json& v, lk::FieldCtx& ctx) {
        if (!v.is_number()) ctx.fail("circle takes a diameter");
        float d = lk::readFloat(v, ctx);
        if (!(d > 0)) ctx.fail("a circle's diameter is more than 0");
        s.shape = lk::Shape::Ellipse; s.size = lk::Vec2(d);
    });
LK_CUSTOM_FIELD(Sprite, "poly", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Polygon; s.points = lk::readVec2List(v, ctx); if (s.points.size() < 3) ctx.fail("a polygon needs 3 points or more"); });
LK_CUSTOM_FIELD(Sprite, "line", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Line; s.points = lk::readVec2List(v, ctx); if (s.points.size() < 2) ctx.fail("a line needs 2 points or more"); });
LK_CUSTOM_FIELD(Sprite, "png", [](Sprite& s, const json& v, lk::FieldCtx& ctx) {
        s.image = lk::readString(v, ctx);
        if (s.image.find("..") != std::string::npos || (!s.image.empty() && s.image[0] == '/')) ctx.fail("image paths stay inside the game folder");
        s.shape = lk::Shape::Image;
    });
// "svg": "art/door.svg" with "size" in world units (engine/render/Picture.h says where it is found)
LK_CUSTOM_FIELD(Sprite, "svg", [](Sprite& s, const json& v, lk::FieldCtx& ctx) {
        s.image = lk::picture::read(v, ctx);
        s.shape = lk::Shape::Image;
    });
// The flag is inverted: "hidden": true disables the component, which is the state drawn() reports.
LK_CUSTOM_FIELD(Sprite, "hidden", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { bool h = false; h = lk::readBool(v, ctx); s.setEnabled(!h); });
LK_OPS(Sprite, setDrawn);
LK_CLASS(Camera, lk::Component);
LK_FIELDS(Camera, orthographicSize, background);
LK_POSITIVE(Camera, orthographicSize);
LK_FIELD_AS(Camera, "aspect", aspectRatio);
LK_POSITIVE(Camera, aspect);  // the scene-file name of aspectRatio
static lk::ShorthandRegistrar spriteShort("sprite", [](const json& v) {
    // "sprite": "a.png" becomes {"png": "a.png"}, so plain text goes through the "png" key and its
    // path check; an object passes unchanged.
    return std::make_pair(std::string("Sprite"), v.is_object() ? v : json{{"png", v}});
});
