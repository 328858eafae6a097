/*
 * Turns the active scene into a flat list of draw commands and supplies the geometry needed to
 * draw them. Each build collects world sprites and texts, sorts them back to front, then lets the
 * UI providers and finally the overlay provider append to the same list, so list order is drawing
 * order. Provider registrations are held in file-level state outside the engine, while the current
 * list is an engine service that a reset empties. The last two functions work on plain points: one
 * outlines a shape command, the other splits a polygon into triangles.
 */
#include "engine/render/DrawList.h"
#include <algorithm>
#include <cmath>
#include <map>
#include "engine/core/Engine.h"

namespace lk {

namespace {

struct ProviderEntry { int id; DrawList::Provider fn; };
// A function-local static is built on first use, so a provider may register even during static
// initialisation.
std::vector<ProviderEntry>& providers() { static std::vector<ProviderEntry> p; return p; }
int nextProviderId = 1;
OverlayProvider* overlayProvider = nullptr;

class DrawSystem : public Subsystem {
public:
    void draw() override { DrawList::current().build(); }
};
bool eachFrame = false;

}  // namespace

namespace {
// The last frame's list points at objects: a reset must not leave it behind.
struct LastDrawList : Service {
    DrawList list;
    void engineReset() override { list = DrawList(); }
};
}  // namespace

// The reference leads to the engine's own list, so the next build or reset changes what it shows.
DrawList& DrawList::current() { return engine().service<LastDrawList>().list; }

void DrawList::enableEachFrame() {
    static DrawSystem sys;
    engine().addSubsystem(&sys);  // idempotent, and safe again after engine().reset()
    eachFrame = true;
}
bool DrawList::enabledEachFrame() { return eachFrame; }

int DrawList::addUiProvider(Provider p) {
    // Ids count up from 1 and are not reused, so removing a stale id leaves later providers alone.
    int id = nextProviderId++;
    providers().push_back({id, std::move(p)});
    return id;
}

void DrawList::removeUiProvider(int id) {
    auto& v = providers();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const ProviderEntry& e) { return e.id == id; }), v.end());
}

// Only the pointer is kept: the provider must stay alive until it is replaced or cleared with
// null.
void DrawList::setOverlayProvider(OverlayProvider* p) { overlayProvider = p; }

// The returned reference points into the vector, so use it before the next add, which may move the
// storage.
DrawCmd& DrawList::add(DrawCmd c) {
    cmds_.push_back(std::move(c));
    return cmds_.back();
}

Xform DrawList::canvasToScreen() {
    Xform m(1.0f);
    m[2] = glm::vec3(Camera::screenWidth / 2, Camera::screenHeight / 2, 1);
    return m;
}

// A command on the canvas layer placed at a canvas point.
static DrawCmd canvasCmd(const Xform& canvasXf, Vec2 center) {
    DrawCmd c;
    c.layer = DrawLayer::Ui;
    c.xf = canvasXf;
    // Adding to the translation column is enough because the canvas transform has no rotation or
    // scale. On a 480 x 800 screen, canvas point (-240, 400) lands at (240 - 240, 400 + 400) = (0,
    // 800), the top left corner.
    c.xf[2] += glm::vec3(center, 0);
    return c;
}

DrawCmd& DrawList::addCanvasShape(Shape s, Vec2 center, Vec2 size, Color fill, Color outline, float outlineWidth, float radius) {
    DrawCmd c = canvasCmd(canvasToScreen(), center);
    c.shape = s;
    c.size = size;
    c.fill = fill;
    c.outline = outline;
    c.outlineWidth = outlineWidth;
    c.radius = radius;
    return add(std::move(c));
}

DrawCmd& DrawList::addCanvasText(const std::string& text, Vec2 center, float size, Color color, TextAlign align, float wrapWidth) {
    DrawCmd c = canvasCmd(canvasToScreen(), center);
    c.kind = DrawCmd::Kind::Text;
    c.text = text;
    c.textSize = size;
    c.textColor = color;
    c.align = align;
    c.wrapWidth = wrapWidth;
    return add(std::move(c));
}

Xform DrawList::objectToScreen(const SceneObject& o, const Camera& cam) {
    glm::mat4 m = o.localToWorld();
    // Orthographic view down z: the x/y rows of the world matrix, dropping z.
    Xform w(glm::vec3(m[0].x, m[0].y, 0), glm::vec3(m[1].x, m[1].y, 0), glm::vec3(m[3].x, m[3].y, 1));
    Vec3 e = cam.eye();
    // Pixels per world unit: the orthographic size is half the visible height. With a height of
    // 800 and a size of 5 this is 800 / 10 = 80, so a point one unit right of the eye lands 80
    // pixels right of the screen centre.
    float ppu = Camera::screenHeight / (2 * cam.orthographicSize);
    Xform v(glm::vec3(ppu, 0, 0), glm::vec3(0, ppu, 0),
            glm::vec3(-e.x * ppu + Camera::screenWidth / 2, -e.y * ppu + Camera::screenHeight / 2, 1));
    // The right-hand matrix applies first: local to world, then world to screen.
    return v * w;
}

void DrawList::build() {
    cmds_.clear();
    Engine& e = engine();
    Camera* cam = Camera::main();
    background = cam->background;

    // World: everything drawn, then sorted far to near, low to high order, early to late.
    std::vector<DrawCmd> world;
    long order = 0;
    for (SceneObject* o : e.allObjects()) {
        // Counted before the skip below, so an object's number is its place among all objects,
        // hidden ones included.
        ++order;
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        float z = o->position().z;
        Xform xf;
        bool haveXf = false;
        // Computed at most once per object, and not at all when nothing on it is drawn.
        auto objXf = [&]() -> const Xform& {
            if (!haveXf) { xf = objectToScreen(*o, *cam); haveXf = true; }
            return xf;
        };
        for (Sprite* s : o->getAll<Sprite>()) {
            // This also skips the label of a sprite that is disabled or has no shape.
            if (!s->enabled() || s->shape == Shape::None) continue;
            DrawCmd c;
            c.shape = s->shape;
            c.xf = objXf();
            c.size = s->size;
            c.radius = s->radius;
            c.points = s->points;
            c.fill = mulColor(s->color, s->materialColor);
            c.outline = mulColor(s->outline, s->materialColor);
            c.outlineWidth = s->outlineWidth;
            c.image = s->image;
            c.flipX = s->flipX;
            c.flipY = s->flipY;
            c.sortingOrder = s->sortingOrder;
            c.depth = z;
            c.sceneOrder = order;
            c.source = o;
            if (s->shape == Shape::Line && c.outline.a <= 0) {
                // a line is drawn with its fill colour at the outline width
                c.outline = c.fill;
            }
            world.push_back(std::move(c));
            if (!s->label.empty()) {
                DrawCmd t;
                t.kind = DrawCmd::Kind::Text;
                t.xf = objXf();
                // The sprite's centre is turned and scaled as a vector, without translation,
                // because the transform already holds the object's position. The label then sits
                // on the centre even when the object is rotated.
                t.xf[2] += glm::vec3(xfVector(objXf(), s->localCenter()), 0);
                t.text = s->label;
                t.textSize = s->labelSize;
                t.textColor = mulColor(s->labelColor, s->materialColor);
                t.wrapWidth = s->localSize().x;
                t.sortingOrder = s->sortingOrder;
                t.depth = z;
                t.sceneOrder = order;
                t.source = o;
                world.push_back(std::move(t));
            }
        }
        for (TextMesh* tm : o->getAll<TextMesh>()) {
            if (!tm->enabled() || tm->text.empty()) continue;
            DrawCmd t;
            t.kind = DrawCmd::Kind::Text;
            t.xf = objXf();
            t.text = tm->text;
            t.textSize = tm->characterSize;
            t.textColor = tm->color;
            t.align = tm->align;
            t.sortingOrder = tm->sortingOrder;
            t.depth = z;
            t.sceneOrder = order;
            t.source = o;
            world.push_back(std::move(t));
        }
    }
    // The hit test picks the smallest z, then the higher sorting order, then the later object:
    // that one must be drawn last.
    std::stable_sort(world.begin(), world.end(), [](const DrawCmd& a, const DrawCmd& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sceneOrder < b.sceneOrder;
    });
    cmds_ = std::move(world);

    // Iterates over a copy so that a provider can add or remove providers while running; such
    // changes take effect at the next build.
    for (auto& p : std::vector<ProviderEntry>(providers())) {
        size_t first = cmds_.size();
        p.fn(*this);
        // Commands default to the World layer, so those a provider left there move to Ui, while an
        // explicit Overlay stays.
        for (size_t i = first; i < cmds_.size(); ++i)
            if (cmds_[i].layer == DrawLayer::World) cmds_[i].layer = DrawLayer::Ui;
    }

    if (overlayProvider) {
        size_t first = cmds_.size();
        overlayProvider->drawOverlay(*this);
        for (size_t i = first; i < cmds_.size(); ++i) cmds_[i].layer = DrawLayer::Overlay;
    }
}

namespace {
constexpr float kPi = 3.14159265358979f;
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

// Yields n - 2 triangles for n points, as indices into the caller's polygon. For the square (0,0),
// (1,0), (1,1), (0,1) the first ear is 3, 0, 1, and the remaining 1, 2, 3 comes from the final
// fan.
std::vector<int> triangulate(const std::vector<Vec2>& poly) {
    std::vector<int> out;
    int n = (int)poly.size();
    if (n < 3) return out;
    double area = 0;
    // Sums to twice the signed area; only its sign matters, positive meaning counter-clockwise.
    for (int i = 0; i < n; ++i) area += cross(poly[i], poly[(i + 1) % n]);
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = area >= 0 ? i : n - 1 - i;  // make it counter-clockwise
    // Valid only for counter-clockwise triangles. Points on an edge count as inside.
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
    };
    int guard = 0;
    while (v.size() > 3 && guard < 4 * n * n) {
        bool clipped = false;
        int m = (int)v.size();
        for (int i = 0; i < m; ++i, ++guard) {
            int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or flat: not an ear
            bool empty = true;
            for (int j = 0; j < m && empty; ++j) {
                int k = v[j];
                if (k == ia || k == ib || k == ic) continue;
                // Repeated points at a corner's position would count as inside and block the ear,
                // so they are ignored.
                if (poly[k] == a || poly[k] == b || poly[k] == c) continue;
                if (inside(poly[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting or degenerate: fan the rest
    }
    for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
    return out;
}

// Replaces the contents of out. When closed is true the last point joins the first, which is not
// repeated.
void shapePath(const DrawCmd& c, float pxPerUnit, std::vector<Vec2>& out, bool& closed) {
    out.clear();
    closed = true;
    float hw = c.size.x / 2, hh = c.size.y / 2;
    switch (c.shape) {
    case Shape::Rect:
    case Shape::Image:
        out = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        break;
    case Shape::RoundRect: {
        // The radius is limited to half the shorter side so that corner arcs cannot overlap.
        float r = std::clamp(c.radius, 0.0f, std::min(std::fabs(hw), std::fabs(hh)));
        // A radius of 0.25 at 80 pixels per unit gives 20 / 2 = 10 segments, so 11 points per
        // corner and 44 in all.
        int seg = std::clamp((int)(r * pxPerUnit / 2), 2, 12);
        // The order must match the start angles below: bottom right from -90 degrees, then
        // counter-clockwise. The straight sides appear where one arc's end joins the next arc's
        // start.
        Vec2 centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
        for (int k = 0; k < 4; ++k) {
            float a0 = -kPi / 2 + k * kPi / 2;
            for (int i = 0; i <= seg; ++i) {
                float a = a0 + (kPi / 2) * i / seg;
                out.push_back(centres[k] + Vec2(std::cos(a), std::sin(a)) * r);
            }
        }
        break;
    }
    case Shape::Ellipse: {
        float px = (std::fabs(hw) + std::fabs(hh)) * pxPerUnit;  // about a third of the perimeter
        // A 1 x 1 ellipse at 80 pixels per unit gives px = 80 and 40 points.
        int seg = std::clamp((int)(px / 2), 12, 96);
        for (int i = 0; i < seg; ++i) {
            float a = 2 * kPi * i / seg;
            out.push_back(Vec2(std::cos(a) * hw, std::sin(a) * hh));
        }
        break;
    }
    case Shape::Polygon:
        out = c.points;
        break;
    case Shape::Line:
        out = c.points;
        closed = false;
        break;
    case Shape::None:
        break;
    }
}

}  // namespace lk
