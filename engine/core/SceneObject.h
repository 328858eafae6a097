#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <typeindex>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

class Scene;

// Names an object across frames without holding on to its memory: a slot of the engine's id
// table and that slot's generation, so an id never names a later object reusing the slot.
// 0 names nothing. Engine::alive(id) and Engine::object(id) answer in constant time.
using ObjectId = std::uint64_t;

// A scene object: name, tag, layer, active flag, transform, children, components.
class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // --- active state ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }
    ObjectId id() const { return id_; }

    // --- transform ---
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return rot_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEuler() const { return quatToEuler(rot_); }
    void setLocalEuler(const Vec3& deg) { setLocalRotation(eulerToQuat(deg)); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;  // world
    void setPosition(const Vec3& p);
    Quat rotation() const;  // world
    void setRotation(const Quat& q);
    Vec3 euler() const { return quatToEuler(rotation()); }
    void setEuler(const Vec3& deg) { setRotation(eulerToQuat(deg)); }
    Vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    void translate(const Vec3& d) { setLocalPosition(pos_ + d); }
    // Changes whenever this object's world placement changes (its own or a parent's move,
    // re-parenting); physics re-syncs only what moved.
    unsigned placementVersion() const;
    // Changes whenever components are attached or removed or objects are created, destroyed or
    // re-parented anywhere: lookups cached against it (a collider's body, per-hook component
    // lists) stay exact.
    static unsigned structureVersion();
    static void structureChanged();

    // --- hierarchy ---
    SceneObject* parent() const { return parent_; }
    // Re-parent; keepWorld keeps the world placement (the default), like dragging in an editor.
    void setParent(SceneObject* p, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return (int)children_.size(); }
    SceneObject* child(int i) const { return children_.at(i); }
    SceneObject* findChild(const std::string& nameOrPath) const;  // "a/b/c"
    int siblingIndex() const;
    void setSiblingIndex(int i);
    SceneObject* root();
    bool isChildOf(const SceneObject* other) const;  // true for itself too
    std::string path() const;

    // --- components ---
    template <class T> T* get() const {
        for (auto& c : comps_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : comps_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto* ch : children_)
            if (includeInactive || ch->activeSelf()) ch->collectInChildren<T>(out, includeInactive);
    }
    template <class T> T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T, class... A> T* add(A&&... a) {
        return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(a)...)));
    }
    Component* getByClass(const std::string& className) const;
    std::vector<Component*> getAllByClass(const std::string& className) const;
    Component* attach(std::unique_ptr<Component> c);  // runs onCreate/onEnable when active
    const std::vector<std::unique_ptr<Component>>& components() const { return comps_; }

    // Named message: every component with an operation of that name, enabled or not.
    // Returns whether any received it. Inactive objects get nothing.
    bool send(const std::string& msg, const Arg& arg = {});
    bool send(MsgId msg, const Arg& arg = {});
    // The same, failing loudly (log line) when nobody has that operation.
    bool sendRequired(const std::string& msg, const Arg& arg = {});
    // Send to this object and all its active descendants.
    void broadcast(const std::string& msg, const Arg& arg = {});
    void broadcast(MsgId msg, const Arg& arg = {});

    Scene* scene() const { return scene_; }

    // Authoring data: where this object was written in its scene file (for copies and reload).
    int sourceLine = 0;
    std::string sourceFile;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    void updateActiveInHierarchy(bool parentActive);
    void dirtyPlacement();
    // Marks this subtree's world matrices stale; a stale object's descendants are all stale.
    void markWorldDirty();

    bool active_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    Vec3 pos_{0, 0, 0};
    Quat rot_{1, 0, 0, 0};
    Vec3 scale_{1, 1, 1};
    unsigned version_ = 1;
    mutable bool worldDirty_ = true;
    mutable glm::mat4 cachedWorld_{1.0f};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> comps_;
    Scene* scene_ = nullptr;
    ObjectId id_ = 0;
};

}  // namespace lk
