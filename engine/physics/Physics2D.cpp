/*
 * Builds world-space shapes from collider components, answers point, area and ray queries against
 * them, and gives the scene loader the fields and shorthands for colliders and bodies. A collider
 * supplies local points or a radius, worldShape() moves them into the world, and
 * fillPolygonShape() cuts outlines into convex pieces. Shapes are rebuilt on each call, so queries
 * see the current transforms. The queries filter the colliders held by PhysicsWorld and order the
 * hits front to back; the single-result forms take the first. Forces and move requests on a body
 * are only stored here.
 */
#include "engine/physics/Physics2D.h"
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// Geometry

namespace {

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) adds up to 2 and returns 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Expects counter-clockwise points, since a right turn fails the test. The small tolerance lets
// collinear points through despite rounding.
bool isConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-7f) return false;
    return true;
}

// For a counter-clockwise triangle, p must be left of or on all three edges, so the border counts
// as inside.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon.
void triangulate(const std::vector<Vec2>& poly, std::vector<std::vector<Vec2>>& out) {
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Each pass cuts off one corner: five points take two clips, and the remaining three form the
    // last triangle.
    while (idx.size() > 3) {
        bool clipped = false;
        size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
            if (cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                size_t k = idx[j];
                // The ear's own corners lie on its border and would count as inside, so no ear
                // would ever pass.
                if (k == idx[(i + n - 1) % n] || k == idx[i] || k == idx[(i + 1) % n]) continue;
                if (inTriangle(poly[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + (long)i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting or degenerate: keep what was clipped
    }
    if (idx.size() == 3) out.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
}

// Counts how often a ray from p towards +x crosses the outline; an odd count means inside.
// Comparing both ends with p.y the same way counts a vertex once where the outline passes through
// it, and skips horizontal edges, so the division never meets zero.
bool pointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    if (in) return true;
    // points on the outline count as inside
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n], ab = b - a;
        float len2 = glm::dot(ab, ab);
        // Repeated points make an edge of no length, which would divide by zero below.
        if (len2 <= 0) continue;
        float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        Vec2 d = a + ab * t - p;
        // A squared distance: points within about 1e-5 units of the edge count.
        if (glm::dot(d, d) < 1e-10f) return true;
    }
    return false;
}

// Convexity, ear clipping and ray normals all rely on counter-clockwise order, so an outline
// mirrored by a negative scale is turned round first. A flat shape keeps its outline, which
// bounds() needs, while its empty pieces mark it as having no area.
void fillPolygonShape(WorldShape2D& s, std::vector<Vec2> pts) {
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    s.outline = pts;
    if (pts.size() < 3 || std::fabs(signedArea(pts)) < 1e-9f) return;  // flat: no pieces
    if (isConvex(pts) && pts.size() <= 8) s.pieces.push_back(std::move(pts));
    else triangulate(pts, s.pieces);
}

Sprite* spriteOf(const Component* c) { return c->object() ? c->object()->get<Sprite>() : nullptr; }

}  // namespace

// Lists the corners counter-clockwise, then turns them about the center: with size (4, 2) and 90
// degrees, corner (2, 1) moves to (-1, 2). A negative size acts as its absolute value.
WorldShape2D makeBoxShape(Vec2 center, Vec2 size, float angleDeg) {
    float a = glm::radians(angleDeg), cs = std::cos(a), sn = std::sin(a);
    Vec2 h = glm::abs(size) * 0.5f;
    std::vector<Vec2> pts;
    for (Vec2 k : {Vec2(-h.x, -h.y), Vec2(h.x, -h.y), Vec2(h.x, h.y), Vec2(-h.x, h.y)})
        pts.push_back(center + Vec2(k.x * cs - k.y * sn, k.x * sn + k.y * cs));
    WorldShape2D s;
    fillPolygonShape(s, std::move(pts));
    return s;
}

// Outline and pieces stay empty for a circle, so code reading a shape must test the circle flag
// first.
WorldShape2D makeCircleShape(Vec2 center, float radius) {
    WorldShape2D s;
    s.circle = true;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Colliders

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The parent lookup is cached, a null result included, until the scene's structure version
    // changes.
    if (bodyFor_ != SceneObject::structureVersion()) {
        body_ = object() ? object()->getInParent<Rigidbody2D>() : nullptr;
        bodyFor_ = SceneObject::structureVersion();
    }
    return body_;
}

// Defaults come first, so the collider already has its real size when it is handed to the physics
// world.
void Collider2D::onCreate() {
    resolveDefaults();
    PhysicsWorld::get().track(this);
}
void Collider2D::onEnable() { PhysicsWorld::get().track(this); }

WorldShape2D Collider2D::worldShape() const {
    WorldShape2D s;
    SceneObject* o = object();
    if (!o) return s;
    std::vector<Vec2> local;
    float r = 0;
    localShape(local, r);
    glm::mat4 m = o->localToWorld();
    // The offset is added in local space, so it turns and scales with the object.
    auto toWorld = [&](Vec2 p) { return Vec2(m * glm::vec4(p + offset, 0, 1)); };
    // No points is how localShape() says "circle". A circle cannot become an ellipse, so the
    // larger axis scale counts: radius 1 under scale (2, 3) becomes 3.
    if (local.empty()) {
        Vec3 sc = o->lossyScale();
        return makeCircleShape(toWorld(Vec2(0)), r * std::max(std::fabs(sc.x), std::fabs(sc.y)));
    }
    for (auto& p : local) p = toWorld(p);
    fillPolygonShape(s, std::move(local));
    return s;
}

// The smallest axis-aligned box around the world shape; point and area queries test it before the
// exact shape.
Bounds2D Collider2D::bounds() const {
    WorldShape2D s = worldShape();
    Bounds2D b;
    if (s.circle) {
        b.min = s.center - Vec2(s.radius);
        b.max = s.center + Vec2(s.radius);
        return b;
    }
    if (s.outline.empty()) {
        if (object()) b.min = b.max = Vec2(object()->position());
        return b;
    }
    b.min = b.max = s.outline[0];
    for (auto& p : s.outline) { b.min = glm::min(b.min, p); b.max = glm::max(b.max, p); }
    return b;
}

// A flat shape contains nothing. Without the test on pieces, pointInPolygon() would accept points
// on its line as outline points.
static bool shapeContains(const WorldShape2D& s, Vec2 p) {
    if (s.circle) {
        Vec2 d = p - s.center;
        return glm::dot(d, d) <= s.radius * s.radius;
    }
    if (s.outline.size() < 3 || s.pieces.empty()) return false;
    return pointInPolygon(p, s.outline);
}

bool Collider2D::overlapPoint(Vec2 p) const { return shapeContains(worldShape(), p); }

// Measured on the spot from both transforms, unlike isTouching(), which passes the question to
// PhysicsWorld.
bool Collider2D::overlaps(const Collider2D& other) const {
    return shapesOverlap(worldShape(), other.worldShape());
}

bool Collider2D::isTouching(const Collider2D& other) const { return PhysicsWorld::get().touching(this, &other); }

void BoxCollider2D::localShape(std::vector<Vec2>& pts, float&) const {
    Vec2 s = size;
    if (s.x == 0 && s.y == 0) {  // not yet resolved: follow the sprite
        Sprite* sp = spriteOf(this);
        s = sp ? sp->localSize() : Vec2(1, 1);
        // The sprite's center is used only while offset is zero. resolveDefaults() follows the
        // same rule, so the shape does not jump when the size is settled.
        if (sp && offset == Vec2(0)) {
            Vec2 c = sp->localCenter(), h = s * 0.5f;
            pts = {c + Vec2(-h.x, -h.y), c + Vec2(h.x, -h.y), c + Vec2(h.x, h.y), c + Vec2(-h.x, h.y)};
            return;
        }
    }
    Vec2 h = glm::abs(s) * 0.5f;
    pts = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}
// Copies the sprite's size into the field; once that is non-zero, later sprite changes no longer
// alter the collider. A size with a single zero side counts as given and is left alone.
void BoxCollider2D::resolveDefaults() {
    if (size.x != 0 || size.y != 0) return;
    Sprite* sp = spriteOf(this);
    size = sp ? sp->localSize() : Vec2(1, 1);
    if (sp && offset == Vec2(0)) offset = sp->localCenter();
}

// The points stay empty to mark a circle for worldShape(). Radius 0 means half the sprite's longer
// side: a 4 by 2 sprite gives 2, no sprite gives 0.5.
void CircleCollider2D::localShape(std::vector<Vec2>& pts, float& r) const {
    pts.clear();
    r = radius;
    if (r == 0) {
        Sprite* sp = spriteOf(this);
        Vec2 s = sp ? sp->localSize() : Vec2(1, 1);
        r = std::max(std::fabs(s.x), std::fabs(s.y)) * 0.5f;
    }
}
void CircleCollider2D::resolveDefaults() {
    if (radius != 0) return;
    Sprite* sp = spriteOf(this);
    Vec2 s = sp ? sp->localSize() : Vec2(1, 1);
    radius = std::max(std::fabs(s.x), std::fabs(s.y)) * 0.5f;
    if (sp && offset == Vec2(0)) offset = sp->localCenter();
}

// A polygon sprite lends its own points, any other sprite the corners of its box; without a sprite
// the result is a unit square around the origin.
static std::vector<Vec2> spriteOutline(const Sprite* sp) {
    if (sp && sp->shape == Shape::Polygon && sp->points.size() >= 3) return sp->points;
    Vec2 c = sp ? sp->localCenter() : Vec2(0), h = (sp ? sp->localSize() : Vec2(1, 1)) * 0.5f;
    return {c + Vec2(-h.x, -h.y), c + Vec2(h.x, -h.y), c + Vec2(h.x, h.y), c + Vec2(-h.x, h.y)};
}

void PolygonCollider2D::localShape(std::vector<Vec2>& pts, float&) const {
    // Unlike in a box, a non-zero offset is added to the sprite's center here instead of replacing
    // it.
    pts = points.empty() ? spriteOutline(spriteOf(this)) : points;
}
void PolygonCollider2D::resolveDefaults() {
    if (points.empty()) points = spriteOutline(spriteOf(this));
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

void Rigidbody2D::setFreezeRotation(bool on) {
    // Only the rotation bit changes, so position locks survive: FreezeAll (7) with rotation
    // released leaves FreezePosition (3).
    int c = (int)constraints & ~(int)RigidbodyConstraints2D::FreezeRotation;
    if (on) c |= (int)RigidbodyConstraints2D::FreezeRotation;
    constraints = (RigidbodyConstraints2D)c;
}
Vec2 Rigidbody2D::position() const { return object() ? Vec2(object()->position()) : Vec2(0); }
float Rigidbody2D::rotation() const { return object() ? object()->euler().z : 0.0f; }
// Repeated calls add up, and impulses are kept apart from lasting forces.
void Rigidbody2D::addForce(Vec2 f, ForceMode2D m) { (m == ForceMode2D::Impulse ? impulse_ : force_) += f; }
void Rigidbody2D::addTorque(float t, ForceMode2D m) { (m == ForceMode2D::Impulse ? angularImpulse_ : torque_) += t; }
// Only records a request: the object does not move during this call, and a second call replaces
// the first target.
void Rigidbody2D::MovePosition(Vec2 p) { moveTo_ = true; moveTarget_ = p; }
void Rigidbody2D::MoveRotation(float d) { rotateTo_ = true; rotateTarget_ = d; }
void Rigidbody2D::onCreate() { PhysicsWorld::get().track(this); }
void Rigidbody2D::onEnable() { PhysicsWorld::get().track(this); }
// A copy must not inherit pushes and move targets that were meant for the original body.
void Rigidbody2D::onCopied() {
    force_ = impulse_ = Vec2(0);
    torque_ = angularImpulse_ = 0;
    moveTo_ = rotateTo_ = false;
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Mask 5 admits layers 0 and 2. Layers outside 0 to 31 have no bit, and shifting by them would be
// undefined, so they pass every mask.
bool inMask(const Collider2D* c, int mask) {
    int l = c->object()->layer;
    return l < 0 || l > 31 || (mask & (1 << l));
}

// The common first step of the Physics2D queries. Inactive colliders and masked layers drop out
// before pred runs, which keeps the shape tests to real candidates. The result is in
// PhysicsWorld's order, so callers sort it.
template <class Pred> std::vector<Collider2D*> collect(int mask, Pred&& pred) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : PhysicsWorld::get().colliders())
        if (c->isActiveAndEnabled() && inMask(c, mask) && pred(c)) out.push_back(c);
    return out;
}

// Nearest the camera first: smaller world z, then higher sorting order, then created later.
void sortByHitOrder(std::vector<Collider2D*>& v) {
    if (v.size() < 2) return;
    std::unordered_map<const SceneObject*, size_t> created;
    size_t i = 0;
    // The place in the engine's object list stands for creation order; an object not found there
    // ranks with the oldest.
    for (auto* o : engine().allObjects()) created[o] = i++;
    struct Key { float z; int order; size_t created; Collider2D* c; };
    std::vector<Key> keys;
    for (auto* c : v) {
        Sprite* sp = c->object()->get<Sprite>();
        auto it = created.find(c->object());
        keys.push_back({c->object()->position().z, sp ? sp->sortingOrder : 0, it == created.end() ? 0 : it->second, c});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (std::fabs(a.z - b.z) > 1e-4f) return a.z < b.z;
        if (a.order != b.order) return a.order > b.order;
        return a.created > b.created;
    });
    for (size_t k = 0; k < v.size(); ++k) v[k] = keys[k].c;
}

// Ray against one shape: entry distance along the unit direction, or false.
bool rayShape(const WorldShape2D& s, Vec2 o, Vec2 d, float maxDist, float& t, Vec2& normal) {
    // A ray that starts inside hits at once, at distance 0, with the normal facing back along it.
    if (shapeContains(s, o)) { t = 0; normal = -d; return true; }
    if (s.circle) {
        Vec2 m = o - s.center;
        // With d of length 1, the hit solves t*t + 2*b*t + c = 0, and the smaller root is the
        // entry. c > 0 means the start is outside, b > 0 that the ray leads away. From (-5, 0)
        // along (1, 0) towards a unit circle at the origin: b = -5, c = 24, disc = 1, t = 4.
        float b = glm::dot(m, d), c = glm::dot(m, m) - s.radius * s.radius;
        if (c > 0 && b > 0) return false;
        float disc = b * b - c;
        if (disc < 0) return false;
        t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDist) return false;
        normal = glm::normalize(o + d * t - s.center);
        return true;
    }
    if (s.pieces.empty()) return false;
    bool hit = false;
    for (size_t i = 0, n = s.outline.size(); i < n; ++i) {
        Vec2 a = s.outline[i], e = s.outline[(i + 1) % n] - a;
        float den = cross(d, e);
        // A parallel edge would divide by almost zero; a ray that enters the shape also crosses
        // another edge.
        if (std::fabs(den) < 1e-12f) continue;
        // tt is the distance along the ray, u the position along the edge from 0 to 1. From (0, 0)
        // along (1, 0), the edge from (2, 1) to (2, -1) gives tt = 2 and u = 0.5. A concave
        // outline can be crossed several times, so the smallest tt is kept.
        float tt = cross(a - o, e) / den, u = cross(a - o, d) / den;
        if (tt < 0 || tt > maxDist || u < 0 || u > 1) continue;
        if (!hit || tt < t) {
            t = tt;
            normal = glm::normalize(Vec2(e.y, -e.x));  // outward for counter-clockwise outlines
            hit = true;
        }
    }
    return hit;
}

}  // namespace

std::vector<Collider2D*> Physics2D::hitAllWorld(Vec2 p, int mask) {
    // The bounds test comes first and spares colliders away from p the walk along their outline.
    auto v = collect(mask, [&](Collider2D* c) { return c->bounds().contains(p) && c->overlapPoint(p); });
    sortByHitOrder(v);
    return v;
}
Collider2D* Physics2D::hitWorld(Vec2 p, int mask) {
    auto v = hitAllWorld(p, mask);
    return v.empty() ? nullptr : v.front();
}
Collider2D* Physics2D::hitScreen(Vec2 screen, int mask) {
    return hitWorld(Vec2(Camera::main()->screenToWorld(screen)), mask);
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 c, float r, int mask) {
    WorldShape2D q = makeCircleShape(c, r);
    // makeCircleShape() takes the absolute radius, so the bounds must too; a negative r would turn
    // them inside out.
    Bounds2D qb{c - Vec2(std::fabs(r)), c + Vec2(std::fabs(r))};
    auto v = collect(mask, [&](Collider2D* k) { return k->bounds().intersects(qb) && shapesOverlap(q, k->worldShape()); });
    sortByHitOrder(v);
    return v;
}
Collider2D* Physics2D::overlapCircle(Vec2 c, float r, int mask) {
    auto v = overlapCircleAll(c, r, mask);
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::overlapBoxAll(Vec2 c, Vec2 size, float angle, int mask) {
    WorldShape2D q = makeBoxShape(c, size, angle);
    // Bounds come from the turned corners, since a rotated box reaches further: 2 by 2 at 45
    // degrees extends about 1.41 each way instead of 1.
    Bounds2D qb{q.outline[0], q.outline[0]};
    for (auto& p : q.outline) { qb.min = glm::min(qb.min, p); qb.max = glm::max(qb.max, p); }
    auto v = collect(mask, [&](Collider2D* k) {
        if (!k->bounds().intersects(qb)) return false;
        // For a flat query box only its center c is tested against the collider.
        WorldShape2D ks = k->worldShape();
        // a flat query box still finds what it lies in
        return q.pieces.empty() ? shapeContains(ks, c) : shapesOverlap(q, ks);
    });
    sortByHitOrder(v);
    return v;
}
Collider2D* Physics2D::overlapBox(Vec2 c, Vec2 size, float angle, int mask) {
    auto v = overlapBoxAll(c, size, angle, mask);
    return v.empty() ? nullptr : v.front();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 o, Vec2 dir, float dist, int mask) {
    std::vector<RaycastHit2D> out;
    // A direction without length cannot be normalized. Writing !(dist >= 0) also turns away NaN,
    // while an infinite distance passes.
    if (glm::dot(dir, dir) < 1e-12f || !(dist >= 0)) return out;
    Vec2 d = glm::normalize(dir);
    for (Collider2D* c : collect(mask, [](Collider2D*) { return true; })) {
        float t = 0;
        Vec2 n;
        if (!rayShape(c->worldShape(), o, d, dist, t, n)) continue;
        RaycastHit2D h;
        h.collider = c;
        h.distance = t;
        h.point = o + d * t;
        h.normal = n;
        // A hit at 5 on a ray of length 20 gives 0.25. An infinite ray has no useful fraction and
        // a length of 0 cannot be divided by, so both report 0.
        h.fraction = std::isfinite(dist) && dist > 0 ? t / dist : 0;
        out.push_back(h);
    }
    // equal distances keep the hit-test order
    std::vector<Collider2D*> order;
    for (auto& h : out) order.push_back(h.collider);
    sortByHitOrder(order);
    std::unordered_map<Collider2D*, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::sort(out.begin(), out.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (std::fabs(a.distance - b.distance) > 1e-6f) return a.distance < b.distance;
        return rank[a.collider] < rank[b.collider];
    });
    return out;
}
RaycastHit2D Physics2D::raycast(Vec2 o, Vec2 dir, float dist, int mask) {
    auto v = raycastAll(o, dir, dist, mask);
    return v.empty() ? RaycastHit2D{} : v.front();
}

Vec2 Physics2D::gravity() { return PhysicsWorld::get().gravity; }
void Physics2D::setGravity(Vec2 g) { PhysicsWorld::get().gravity = g; }
// The world is told which layers do collide, so the flag is negated here and again when it is read
// back.
void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::get().setLayersCollide(a, b, !ignore); }
bool Physics2D::getIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::get().layersCollide(a, b); }
int Physics2D::contactCount() { return PhysicsWorld::get().contactCount(); }

}  // namespace lk

// ---------------------------------------------------------------------------------------------
// Registration and scene-file shorthands

using lk::json;

LK_ENUM_NAMES(lk::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2},
              {"dynamic", 0}, {"kinematic", 1}, {"static", 2})
LK_ENUM_NAMES(lk::RigidbodyConstraints2D, {"None", 0}, {"FreezePositionX", 1}, {"FreezePositionY", 2},
              {"FreezePosition", 3}, {"FreezeRotation", 4}, {"FreezeAll", 7})

using lk::Collider2D;
using lk::BoxCollider2D;
using lk::CircleCollider2D;
using lk::PolygonCollider2D;
using lk::Rigidbody2D;

LK_CLASS(Collider2D, lk::Component);
LK_FIELDS(Collider2D, isTrigger, offset);
LK_CUSTOM_FIELD(Collider2D, "enabled", [](Collider2D& k, const json& v, lk::FieldCtx& ctx) {
            bool on = true;
            on = lk::readBool(v, ctx);
            k.setEnabled(on);
        });
// Sets nothing: any value here is an error, either the text left by the shorthand below or stray
// JSON, which is quoted in the message.
LK_CUSTOM_FIELD(Collider2D, "collider", [](Collider2D&, const json& v, lk::FieldCtx& ctx) {
            ctx.fail("collider: " + (v.is_string() ? v.get<std::string>() : v.dump()));
        });
LK_CLASS(BoxCollider2D, Collider2D);
LK_FIELDS(BoxCollider2D, size);
LK_POSITIVE(BoxCollider2D, size);
LK_DEFAULT_FIELD(BoxCollider2D, size);
LK_CLASS(CircleCollider2D, Collider2D);
LK_FIELDS(CircleCollider2D, radius);
LK_POSITIVE(CircleCollider2D, radius);
LK_DEFAULT_FIELD(CircleCollider2D, radius);
LK_CLASS(PolygonCollider2D, Collider2D);
LK_CUSTOM_FIELD(PolygonCollider2D, "points", [](PolygonCollider2D& k, const json& v, lk::FieldCtx& ctx) {
        // An empty list would later be taken as "use the sprite's outline", so it is refused along
        // with lists too short to enclose an area.
        k.points = lk::readVec2List(v, ctx);
        if (k.points.size() < 3) ctx.fail("a polygon needs 3 points or more");
    });
LK_DEFAULT_FIELD(PolygonCollider2D, points);
LK_CLASS(Rigidbody2D, lk::Component);
LK_FIELDS(Rigidbody2D, bodyType, gravityScale, simulated, velocity, angularVelocity, mass, drag, angularDrag, constraints);
// a negative drag speeds a body up without end
LK_NOT_NEGATIVE(Rigidbody2D, mass, drag, angularDrag);
// Edits one bit of constraints, so if a scene gives both fields, the one applied last decides
// about rotation.
LK_CUSTOM_FIELD(Rigidbody2D, "freezeRotation", [](Rigidbody2D& b, const json& v, lk::FieldCtx& ctx) {
            bool on = false;
            on = lk::readBool(v, ctx);
            b.setFreezeRotation(on);
        });
LK_CUSTOM_FIELD(Rigidbody2D, "isKinematic", [](Rigidbody2D& b, const json& v, lk::FieldCtx& ctx) {
            bool on = false;
            on = lk::readBool(v, ctx);
            b.setKinematic(on);
        });

// "collider": {"box": [w, h]} | {"box": true} | {"circle": r} | {"poly": [[x, y], ...]}
//             plus "offset", "trigger", "enabled"; or just "box", "circle", "poly", true.
static lk::ShorthandRegistrar colliderShort("collider", [](const json& v) {
    // Every accepted form becomes an object first, so one loop handles them all: "circle" turns
    // into {"circle": true}, and plain true into {"box": true}.
    json in = v;
    if (v.is_boolean() || v.is_null()) in = json{{"box", true}};
    else if (v.is_string()) in = json{{v.get<std::string>(), true}};
    // A malformed shorthand goes to the "collider" field, which reports it with file and line.
    auto bad = [&](const std::string& why) {
        // BoxCollider2D is only a carrier here; it gets the failing "collider" field from its base
        // class.
        return std::make_pair(std::string("BoxCollider2D"), json{{"collider", why}});
    };
    if (!in.is_object()) return bad("expected {\"box\": [w, h]}, {\"circle\": r} or {\"poly\": [[x, y], ...]}");
    std::string cls;
    json fields = json::object();
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& k = it.key();
        const json& val = it.value();
        if (k == "box" || k == "circle" || k == "poly") {
            // A filled cls also records that a shape was named, so giving both box and circle is
            // an error and not a silent choice.
            if (!cls.empty()) return bad("give one of box, circle, poly");
            cls = k == "box" ? "BoxCollider2D" : k == "circle" ? "CircleCollider2D" : "PolygonCollider2D";
            // With true the size, radius or points field is left out, and resolveDefaults() fills
            // it in when the collider is created.
            if (val.is_boolean()) {
                if (!val.get<bool>()) return bad("'" + k + "': false makes no shape");
                continue;  // from the sprite
            }
            // {"circle": 2, "trigger": true} ends up as a CircleCollider2D with radius 2 and
            // isTrigger true.
            fields[k == "box" ? "size" : k == "circle" ? "radius" : "points"] = val;
        } else if (k == "trigger") {
            fields["isTrigger"] = val;
        } else {
            fields[k] = val;  // offset, enabled, isTrigger; anything else is reported by the loader
        }
    }
    // Settings alone, such as {"trigger": true}, still make a box fitted to the sprite.
    if (cls.empty()) cls = "BoxCollider2D";
    return std::make_pair(cls, fields);
});

// "body": {"type": "dynamic" | "kinematic" | "static", "gravity": 1, "simulated": true, ...}
//         or just "dynamic", "kinematic", "static", true.
static lk::ShorthandRegistrar bodyShort("body", [](const json& v) {
    // Plain true adds no fields, so the body keeps its defaults; "static" becomes {"bodyType":
    // "static"}. In an object only type and gravity are renamed, and other keys pass through
    // unchanged.
    json fields = json::object();
    if (v.is_string()) fields["bodyType"] = v;
    else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") fields["bodyType"] = it.value();
            else if (k == "gravity") fields["gravityScale"] = it.value();
            else fields[k] = it.value();
        }
    } else if (!v.is_boolean() && !v.is_null()) {
        fields["bodyType"] = v;  // reported by the field with file and line
    }
    return std::make_pair(std::string("Rigidbody2D"), fields);
});

// Numbers within range one by one may still multiply past what Box2D takes (a child's scale
// under a parent's): a collider's shape and a body's place in the world are checked as built.
namespace {
// The message in outOfWorld() spells this limit out as text, so both must change together.
constexpr float kMaxWorld = 1e7f;
std::string outOfWorld(float v) {
    char b[96];
    std::snprintf(b, sizeof b, "in the world it reaches %g, out of range (within -1e+07 to 1e+07)", v);
    return b;
}
// Returns the complaint about the first bad coordinate, or "" when both fit. NaN compares false
// with everything, so the limit alone would let it through.
std::string checkWorldPoint(lk::Vec2 p) {
    for (float v : {p.x, p.y})
        if (!std::isfinite(v) || std::fabs(v) > kMaxWorld) return outOfWorld(v);
    return "";
}
}  // namespace

static lk::ComponentCheckRegistrar colliderInWorld("Collider2D", [](lk::Component* c) -> std::string {
    // Uses the scaled shape: radius 1e4 under scale 1e4 reaches 1e8 and fails, though each number
    // alone is within range.
    lk::WorldShape2D s = static_cast<Collider2D*>(c)->worldShape();
    if (s.circle) {
        if (!std::isfinite(s.radius) || s.radius > kMaxWorld) return outOfWorld(s.radius);
        return checkWorldPoint(s.center);
    }
    for (auto& p : s.outline)
        if (std::string e = checkWorldPoint(p); !e.empty()) return e;
    return "";
});
static lk::ComponentCheckRegistrar bodyInWorld("Rigidbody2D", [](lk::Component* c) -> std::string {
    // Only the body's position matters here; the extent of its shapes is covered by the collider
    // check above.
    return checkWorldPoint(lk::Vec2(c->object()->position()));
});
