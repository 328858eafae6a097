/*
 * Implements the nodes of a scene tree, which own their components but link to parent and children
 * through plain pointers. Transform setters store local values and mark the subtree stale; world
 * matrices are rebuilt on the next read, walking up through the parents. Activation flows down
 * instead: a change of flag or parent recomputes each node's effective state and has the engine
 * create, enable or disable components. Those callbacks can change the tree, so loops that run
 * them work on copies or indices and test state again afterwards. Messages reach components
 * through their class's operation table.
 */
#include "engine/core/SceneObject.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include <unordered_set>

namespace lk {

static unsigned g_structure = 1;
unsigned SceneObject::structureVersion() { return g_structure; }
void SceneObject::structureChanged() { ++g_structure; }

// id_ is the last member declared, so the other fields already hold their initial values when the
// engine receives this pointer.
SceneObject::SceneObject(std::string n) : name(std::move(n)), id_(engine().registerObject(this)) { structureChanged(); }
SceneObject::~SceneObject() {
    // Members are destroyed after this body, so the id is already unregistered while the
    // components are being freed.
    engine().unregisterObject(id_);
    structureChanged();
}

void SceneObject::dirtyPlacement() { markWorldDirty(); }
void SceneObject::markWorldDirty() {
    // Already stale means the whole subtree is: nothing to walk. The version moves only on
    // the clean-to-stale step, and reading it cleans, so a reader never misses a change.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++version_;
    for (auto* c : children_) c->markWorldDirty();
}
// Several moves between two reads count as one change: from version 5, two moves give 6, and only
// a move after the next read gives 7.
unsigned SceneObject::placementVersion() const {
    if (worldDirty_) localToWorld();
    return version_;
}

void SceneObject::setLocalPosition(const Vec3& p) { pos_ = p; dirtyPlacement(); }
void SceneObject::setLocalRotation(const Quat& q) { rot_ = glm::normalize(q); dirtyPlacement(); }
void SceneObject::setLocalScale(const Vec3& s) { scale_ = s; dirtyPlacement(); }

glm::mat4 SceneObject::localToWorld() const {
    if (!worldDirty_) return cachedWorld_;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos_) * glm::mat4_cast(rot_) * glm::scale(glm::mat4(1.0f), scale_);
    // The parent call also refreshes every stale ancestor, so a clean object never sits below a
    // stale one. Otherwise the early return in markWorldDirty would stop at that ancestor and
    // leave this cache outdated.
    if (parent_) m = parent_->localToWorld() * m;
    cachedWorld_ = m;
    worldDirty_ = false;
    return m;
}
// Needs a non-zero scale on every axis here and in all ancestors, since a singular matrix has no
// inverse.
glm::mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 SceneObject::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * glm::vec4(p, 1)); }
Vec3 SceneObject::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * glm::vec4(p, 1)); }

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(pos_) : pos_; }
void SceneObject::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
Quat SceneObject::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * rot_) : rot_; }
void SceneObject::setRotation(const Quat& q) {
    // Removes the parent's turn from the left: with a parent at 90 degrees and a wanted 120 about
    // the same axis, 30 is stored.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * scale_ : scale_;
}

void SceneObject::setParent(SceneObject* p, bool keepWorld) {
    if (p == parent_) return;
    // isChildOf also accepts the object itself, so this refuses self-parenting as well as longer
    // cycles, which would make the parent walks endless.
    if (p && p->isChildOf(this)) { log::error("setParent: '" + name + "' cannot become a child of its own descendant"); return; }
    // World values must be read before the links change, because they are computed through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else if (persistent_) {
        // A persistent object is in this list only while it has no parent, so it leaves here and
        // joins again below when detached.
        auto& v = engine().persistentRoots();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    else if (persistent_) engine().persistentRoots().push_back(this);
    if (keepWorld) {
        if (p) {
            // For an unrotated parent at x = 10 with scale 2, a world x of 14 becomes local 2.
            pos_ = p->inverseTransformPoint(wp);
            rot_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            Vec3 ps = p->lossyScale();
            // World scale 6 under parent scale 2 gives 3; an axis where the parent's scale is 0
            // takes the world value instead of dividing.
            scale_ = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
        } else {
            pos_ = wp; rot_ = wr; scale_ = ws;
        }
    }
    structureChanged();
    // The fields above were written directly, bypassing the setters, so the subtree is marked
    // here, before activation callbacks can read a placement.
    dirtyPlacement();
    updateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

// Walks one name per level and takes the first child that matches and isn't destroyed, active or
// not. It does not backtrack: if two children are called "a" and only the second has "b", "a/b"
// yields null. An empty path looks for a child with an empty name.
SceneObject* SceneObject::findChild(const std::string& path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->destroyed_ && c->name == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return (int)(std::find(v.begin(), v.end(), this) - v.begin());
}
void SceneObject::setSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The limit is taken after removal: with three siblings the size is now 2, so a request for 5
    // puts this object last.
    i = std::clamp(i, 0, (int)v.size());
    v.insert(v.begin() + i, this);
}
SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}
bool SceneObject::isChildOf(const SceneObject* other) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}
std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    // Needed even under an inactive parent, where updateActiveInHierarchy sees no change and
    // returns before its own stop call.
    if (!on) engine().stopSequencesOf(this);
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && active_ && !destroyed_;
    if (now == activeInHierarchy_) {
        // children may still differ if this object's own flag flipped under an inactive parent
        if (!now) return;
    }
    bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    if (now && !was) {
        engine().objectActivated(this);
        // Creating a component may attach others and reallocate comps_, so the size and element
        // are fetched anew on each pass.
        for (size_t i = 0; i < comps_.size(); ++i) {
            Component* c = comps_[i].get();
            if (c->destroyed_) continue;
            if (!c->created_) engine().runCreate(c);
            // runCreate can deactivate this object or disable or destroy the component, so all
            // three are tested again before going live.
            if (activeInHierarchy_ && c->enabled_ && !c->destroyed_) engine().setLive(c, true);
        }
        auto kids = children_;
        // Passes the current flag rather than true, since a callback may have switched this object
        // off during the walk.
        for (auto* ch : kids) ch->updateActiveInHierarchy(activeInHierarchy_);
    } else if (!now && was) {
        engine().stopSequencesOf(this);
        for (auto& c : comps_) if (c->live_) engine().setLive(c.get(), false);
        auto kids = children_;
        for (auto* ch : kids) ch->updateActiveInHierarchy(false);
    } else if (now) {
        auto kids = children_;
        for (auto* ch : kids) ch->updateActiveInHierarchy(true);
    }
}

// Takes ownership and sets the back pointer before any callback runs. On an inactive object
// creation waits until updateActiveInHierarchy first turns it on.
Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->obj_ = this;
    comps_.push_back(std::move(c));
    structureChanged();
    engine().componentAttached(raw);
    if (activeInHierarchy_) {
        if (!raw->created_) engine().runCreate(raw);
        if (activeInHierarchy_ && raw->enabled_ && !raw->destroyed_) engine().setLive(raw, true);
    }
    return raw;
}

Component* SceneObject::getByClass(const std::string& cn) const {
    for (auto& c : comps_)
        if (!c->destroyed_ && c->cls() && c->cls()->isA(cn)) return c.get();
    return nullptr;
}
std::vector<Component*> SceneObject::getAllByClass(const std::string& cn) const {
    std::vector<Component*> out;
    for (auto& c : comps_)
        if (!c->destroyed_ && c->cls() && c->cls()->isA(cn)) out.push_back(c.get());
    return out;
}

// A name no registered class has as an operation reaches nobody; from C++ that is most likely a
// misspelling, so debug builds say so (once a name). Scene files cannot name one: the loader
// checks them.
static MsgId knownMessage(const std::string& msg) {
    MsgId id = findMsg(msg);
    if (id != kNoMsg && Registry::get().anyOp(id)) return id;
#ifndef NDEBUG
    static std::unordered_set<std::string> told;
    if (told.insert(msg).second) log::warn("message '" + msg + "': no component class has that operation");
#endif
    return kNoMsg;
}

bool SceneObject::send(const std::string& msg, const Arg& arg) {
    // Tested before the name lookup, so sending to an inactive object never triggers the
    // unknown-name warning.
    if (!activeInHierarchy_ || destroyed_) return false;
    MsgId id = knownMessage(msg);
    return id != kNoMsg && send(id, arg);
}

bool SceneObject::send(MsgId msg, const Arg& arg) {
    if (!activeInHierarchy_ || destroyed_ || msg == kNoMsg) return false;
    bool any = false;
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < comps_.size(); ++i) {
        Component* c = comps_[i].get();
        if (c->destroyed_) continue;
        const ClassInfo* ci = c->cls();
        if (!ci) continue;
        if (const OpInfo* op = ci->op(msg)) {
            any = true;
            op->call(c, arg);
            // A handler that switches this object off ends delivery to the remaining components,
            // but the result stays true.
            if (!activeInHierarchy_ || destroyed_) break;
        }
    }
    return any;
}

// An inactive or destroyed object also counts as having no receiver, so the error is logged even
// if a component has the operation.
bool SceneObject::sendRequired(const std::string& msg, const Arg& arg) {
    bool any = send(msg, arg);
    if (!any) log::error("message '" + msg + "' has no receiver on '" + path() + "'");
    return any;
}

void SceneObject::broadcast(const std::string& msg, const Arg& arg) {
    if (!activeInHierarchy_) return;
    // The name is resolved once here and the whole subtree is walked by id; an unknown name
    // becomes kNoMsg and stops at once.
    broadcast(knownMessage(msg), arg);
}

void SceneObject::broadcast(MsgId msg, const Arg& arg) {
    if (!activeInHierarchy_ || msg == kNoMsg) return;
    send(msg, arg);
    auto kids = children_;
    // If a handler deactivated this object during send, its descendants are inactive too, and each
    // one's own check drops the message.
    for (auto* ch : kids) ch->broadcast(msg, arg);
}

}  // namespace lk
