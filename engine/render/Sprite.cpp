#include "engine/render/Sprite.h"
#include <algorithm>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace lk {

Vec2 Sprite::localCenter() const {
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
    return bmax.x >= vmin.x && bmin.x <= vmax.x && bmax.y >= vmin.y && bmin.y <= vmax.y;
}

Vec3 Camera::eye() const { return object() ? object()->position() : Vec3(0, 0, -10); }

void Camera::viewRect(Vec2& mn, Vec2& mx) const {
    Vec3 e = eye();
    float h = orthographicSize, w = h * aspect();
    mn = Vec2(e.x - w, e.y - h);
    mx = Vec2(e.x + w, e.y + h);
}

Vec2 Camera::worldToScreen(const Vec3& w) const {
    Vec3 e = eye();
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
        if (c->object()->tag == "MainCamera") return c;
        if (!best) best = c;
    }
    if (best) return best;
    static Camera fallback;
    return &fallback;
}

}  // namespace lk

LK_ENUM_NAMES(lk::Shape, {"none", 0}, {"rect", 1}, {"roundrect", 2}, {"ellipse", 3}, {"polygon", 4}, {"line", 5}, {"image", 6})

using lk::Sprite;
using lk::Camera;
using lk::json;
LK_COMPONENT(Sprite, lk::Component) {
    c.field("shape", &Sprite::shape)
        .field("size", &Sprite::size)
        .field("radius", &Sprite::radius)
        .field("points", &Sprite::points)
        .field("color", &Sprite::color)
        .field("outline", &Sprite::outline)
        .field("outlineWidth", &Sprite::outlineWidth)
        .field("label", &Sprite::label)
        .field("labelColor", &Sprite::labelColor)
        .field("labelSize", &Sprite::labelSize)
        .field("image", &Sprite::image)
        .field("order", &Sprite::sortingOrder)
        .field("sortingOrder", &Sprite::sortingOrder)
        .field("materialColor", &Sprite::materialColor)
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY);
    // Terse shape keys: "rect": [w, h], "round": [w, h], "ellipse": [w, h] or d,
    // "poly": [[x, y], ...], "line": [[x, y], ...], "image": "file.png" with "size".
    c.custom("rect", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Rect; lk::Codec<lk::Vec2>::set(s.size, v, ctx); });
    c.custom("round", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::RoundRect; lk::Codec<lk::Vec2>::set(s.size, v, ctx); });
    c.custom("ellipse", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Ellipse; lk::Codec<lk::Vec2>::set(s.size, v, ctx); });
    c.custom("circle", [](Sprite& s, const json& v, lk::FieldCtx& ctx) {
        if (!v.is_number()) ctx.fail("circle takes a diameter");
        s.shape = lk::Shape::Ellipse; s.size = lk::Vec2(v.get<float>());
    });
    c.custom("poly", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Polygon; lk::Codec<std::vector<lk::Vec2>>::set(s.points, v, ctx); if (s.points.size() < 3) ctx.fail("a polygon needs 3 points or more"); });
    c.custom("line", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { s.shape = lk::Shape::Line; lk::Codec<std::vector<lk::Vec2>>::set(s.points, v, ctx); if (s.points.size() < 2) ctx.fail("a line needs 2 points or more"); });
    c.custom("png", [](Sprite& s, const json& v, lk::FieldCtx& ctx) {
        lk::Codec<std::string>::set(s.image, v, ctx);
        if (s.image.find("..") != std::string::npos || (!s.image.empty() && s.image[0] == '/')) ctx.fail("image paths stay inside the game folder");
        s.shape = lk::Shape::Image;
    });
    c.custom("hidden", [](Sprite& s, const json& v, lk::FieldCtx& ctx) { bool h = false; lk::Codec<bool>::set(h, v, ctx); s.setEnabled(!h); });
    c.op("setDrawn", &Sprite::setDrawn);
}
LK_COMPONENT(Camera, lk::Component) {
    c.field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background)
        .field("aspect", &Camera::aspectRatio);
}
static lk::ShorthandRegistrar spriteShort("sprite", [](const json& v) {
    return std::make_pair(std::string("Sprite"), v.is_object() ? v : json{{"png", v}});
});
