/*
 * Creates, copies, finds and destroys scene objects, and drives each component's create, enable,
 * start and destroy calls. An object is owned by the scene's list or by persistentOwned_; raw
 * pointers elsewhere stay valid when ownership moves between the two. Destruction has two steps:
 * destroy() marks and queues, and flushDestroyed() runs onDestroy, clears what still points at the
 * victims and frees them. Components going live wait in pendingStart_ until runStarts(). Copies
 * are built inactive, have their references redirected, and only then wake.
 */
#include "engine/core/Engine.h"
#include <algorithm>
#include <unordered_map>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// objects

SceneObject* Engine::createObject(const std::string& name, SceneObject* parent) {
    if (!scene_) {
        scene_ = std::make_unique<Scene>();
        scene_->name = "";
    }
    auto o = std::make_unique<SceneObject>(name);
    SceneObject* raw = o.get();
    raw->scene_ = scene_.get();
    scene_->objects.push_back(std::move(o));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        // The new object joins its persistent parent, which moves its ownership out of the scene
        // list; raw stays valid because only the unique_ptr moves.
        if (parent->persistent_) dontDestroyOnLoad(raw);
    }
    raw->updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

// Appends o and then its descendants, parents before children, with destroyed ones included.
static void collectTree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (auto* c : o->children()) collectTree(c, out);
}

void Engine::dontDestroyOnLoad(SceneObject* o) {
    if (!o || o->persistent_) return;
    // A persistent object can't hang under one that goes with the scene, so it becomes a root
    // first. Under a parent that is already persistent it stays where it is.
    if (o->parent_ && !o->parent_->persistent_) o->setParent(nullptr, true);
    std::vector<SceneObject*> tree;
    collectTree(o, tree);
    SceneObject::structureChanged();  // objects change lists: per-hook lists are rebuilt
    for (auto* t : tree) {
        t->persistent_ = true;
        t->scene_ = nullptr;
        if (scene_) {
            auto& v = scene_->objects;
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it->get() == t) {
                    persistentOwned_.push_back(std::move(*it));
                    v.erase(it);
                    break;
                }
        }
    }
    // Only roots are listed here; persistent children are reached through their parent but are
    // still owned one by one in persistentOwned_.
    if (!o->parent_) persistent_.push_back(o);
}

void Engine::destroy(SceneObject* o) {
    if (!o || o->destroyed_) return;
    std::vector<SceneObject*> tree;
    collectTree(o, tree);
    // Disable first (inactive at once), then mark.
    o->updateActiveInHierarchy(false);
    for (auto* t : tree) {
        t->destroyed_ = true;
        t->activeInHierarchy_ = false;
    }
    // Only the top of the tree is queued, since flushDestroyed() collects the tree again.
    // Destroying a parent and then its child queues just the parent: the child is already marked
    // and returns early.
    destroyQueue_.push_back(o);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->live_) setLive(c, false);
    c->destroyed_ = true;
    SceneObject::structureChanged();  // lookups skip it from now on
    destroyCompQueue_.push_back(c);
}

void Engine::flushDestroyed() {
    // onDestroy may destroy more, so each round moves the queues out, lets new entries gather in
    // the emptied ones, and repeats until both stay empty. Components go first: one destroyed on
    // its own is already off its object when that object's turn comes, so its onDestroy runs once.
    while (!destroyCompQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(destroyCompQueue_);
        destroyCompQueue_.clear();
        for (Component* c : comps) {
            if (c->created_) c->onDestroy();
            cancelInvokes(c);
            stopSequences(c);
            pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
            for (auto* s : subsystems_) s->componentDestroyed(c);
            SceneObject* o = c->obj_;
            auto& v = o->comps_;
            // Frees the component, so the delayed calls, sequences, pending start and subsystems
            // above must have let go of it by now.
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
            SceneObject::structureChanged();
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : objs) {
            std::vector<SceneObject*> tree;
            collectTree(o, tree);
            for (auto* t : tree)
                for (auto& c : t->comps_) {
                    if (c->created_) c->onDestroy();
                    c->destroyed_ = true;
                    cancelInvokes(c.get());
                    stopSequences(c.get());
                    Component* cp = c.get();
                    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), cp), pendingStart_.end());
                    for (auto* s : subsystems_) s->componentDestroyed(cp);
                }
            for (auto* t : tree)
                for (auto* s : subsystems_) s->objectDestroyed(t);
            // Unlinking also covers a child queued before its parent: the child is freed here, and
            // the parent's later collectTree no longer meets it.
            if (o->parent_) {
                auto& v = o->parent_->children_;
                v.erase(std::remove(v.begin(), v.end(), o), v.end());
                o->parent_ = nullptr;
                o->markWorldDirty();
            }
            persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), o), persistent_.end());
            std::unordered_map<SceneObject*, bool> dead;
            for (auto* t : tree) dead[t] = true;
            auto drop = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
                v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return dead.count(p.get()); }), v.end());
            };
            if (scene_) drop(scene_->objects);
            drop(persistentOwned_);
        }
    }
}

namespace {
// Maps each source object and component to its copy, filled across the whole recursion so that
// references between any two parts of the tree can be redirected.
struct TreeCopy {
    std::unordered_map<SceneObject*, SceneObject*> objs;
    std::unordered_map<Component*, Component*> comps;
};
SceneObject* copyTree(Engine& e, SceneObject* src, SceneObject* parent, TreeCopy& map) {
    SceneObject* dst = e.createObject(src->name, nullptr);
    dst->setActive(false);  // components go in before anything wakes up
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->sourceFile = src->sourceFile;
    dst->sourceLine = src->sourceLine;
    dst->setLocalPosition(src->localPosition());
    dst->setLocalRotation(src->localRotation());
    dst->setLocalScale(src->localScale());
    if (parent) dst->setParent(parent, false);
    map.objs[src] = dst;
    for (auto& c : src->components()) {
        if (c->destroyed()) continue;
        const ClassInfo* ci = c->cls();
        // A component skipped here has no entry in the map, so copied references to it keep
        // pointing at the original.
        if (!ci || !ci->copy) {
            log::warn("copy of '" + src->path() + "': component " + (ci ? ci->name : "?") + " cannot be copied");
            continue;
        }
        auto cp = ci->copy(*c);
        map.comps[c.get()] = cp.get();
        dst->attach(std::move(cp));
    }
    for (auto* ch : src->children()) {
        if (ch->destroyed()) continue;
        SceneObject* cc = copyTree(e, ch, dst, map);
        // copies start inactive so nothing wakes before references are re-pointed; the
        // root's activation wakes the tree
        cc->setActive(ch->activeSelf());
    }
    return dst;
}
}  // namespace

void Engine::componentAttached(Component* c) {
    // copies carry the original's lifecycle flags: a component joining an object starts fresh
    c->created_ = false;
    // A copied live_ of true would make setLive() return without onEnable, and a copied started_
    // would keep the component from being queued for its start.
    c->started_ = false;
    c->live_ = false;
    c->destroyed_ = false;
}

SceneObject* Engine::instantiate(SceneObject* src, SceneObject* parent, bool keepWorld) {
    if (!src) return nullptr;
    TreeCopy map;
    SceneObject* dst = copyTree(*this, src, nullptr, map);
    Remap r;
    // Whatever is not in the map is returned unchanged: a reference to the source's own child
    // moves to the copied child, while one to an object outside the tree still names that object.
    r.object = [&](SceneObject* o) { auto it = map.objs.find(o); return it == map.objs.end() ? o : it->second; };
    r.component = [&](Component* c) { auto it = map.comps.find(c); return it == map.comps.end() ? c : it->second; };
    for (auto& [from, to] : map.comps) {
        const ClassInfo* ci = to->cls();
        for (const ClassInfo* k = ci; k; k = k->base)
            for (auto& f : k->fields) remapField(f, to, r);
        // Runs as soon as this component's own fields are redirected. The map has no set order, so
        // other copies may still hold references into the source tree.
        to->onCopied();
    }
    if (parent) dst->setParent(parent, keepWorld);
    else if (keepWorld) dst->setPosition(src->position());
    // Last, so components wake with their final parent, position and references. A copy of an
    // inactive source stays inactive.
    if (src->activeSelf()) dst->setActive(true);
    return dst;
}

SceneObject* Engine::instantiateResource(const std::string& name) {
    std::string path = resourcesDir() + "/" + name + ".json";
    if (!scene_) { scene_ = std::make_unique<Scene>(); }
    SceneLoader loader;
    std::vector<SceneObject*> roots;
    try {
        roots = loader.buildInto(path, *scene_);
    } catch (const std::exception& e) {
        log::error(std::string("resource '") + name + "': " + e.what());
        return nullptr;
    }
    for (auto& o : scene_->objects) o->scene_ = scene_.get();
    // Every root in the file is activated, though only the first is returned.
    for (auto* r : roots) r->updateActiveInHierarchy(true);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> Engine::allObjects() const {
    std::vector<SceneObject*> v;
    if (scene_) {
        v.reserve(scene_->objects.size() + persistentOwned_.size());
        for (auto& o : scene_->objects) v.push_back(o.get());
    }
    for (auto& o : persistentOwned_) v.push_back(o.get());
    return v;
}

// Splits at the first slash: "a/b/c" looks for an object named "a" and passes "b/c" to its
// findChild. A match without that child doesn't end the search; the next object of the same name
// is tried.
SceneObject* Engine::resolvePath(const std::string& path, bool includeInactive) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    auto ok = [&](SceneObject* o) { return !o->destroyed() && (includeInactive || o->activeInHierarchy()); };
    auto descend = [&](SceneObject* o) -> SceneObject* {
        if (rest.empty()) return o;
        SceneObject* c = o->findChild(rest);
        return c && ok(c) ? c : nullptr;
    };
    auto all = allObjects();
    for (auto* o : all)  // roots first
        if (!o->parent() && o->name == first && ok(o))
            if (auto* r = descend(o)) return r;
    for (auto* o : all)
        if (o->parent() && o->name == first && ok(o))
            if (auto* r = descend(o)) return r;
    return nullptr;
}

SceneObject* Engine::find(const std::string& p) const { return resolvePath(p, false); }
SceneObject* Engine::findAny(const std::string& p) const { return resolvePath(p, true); }
SceneObject* Engine::findWithTag(const std::string& tag) const {
    // Scene objects come before persistent ones, so the first match in that order wins.
    for (auto* o : allObjects())
        if (!o->destroyed() && o->activeInHierarchy() && o->tag == tag) return o;
    return nullptr;
}
std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> v;
    for (auto* o : allObjects())
        if (!o->destroyed() && o->activeInHierarchy() && o->tag == tag) v.push_back(o);
    return v;
}

// ---------------------------------------------------------------------------------------------
// lifecycle

void Engine::objectActivated(SceneObject* o) { o->everActive_ = true; }

void Engine::runCreate(Component* c) {
    // Set before the call, because onDestroy runs only for components with this flag.
    c->created_ = true;
    c->onCreate();
}

void Engine::setLive(Component* c, bool live) {
    if (c->live_ == live) return;
    // Changed before the callbacks, so a nested call with the same value returns at once.
    c->live_ = live;
    if (live) {
        c->onEnable();
        // Disabling and re-enabling before the first start queues the component twice; runStarts()
        // skips the second entry because started_ is set by then.
        if (!c->started_) pendingStart_.push_back(c);
    } else {
        c->onDisable();
    }
}

void Engine::runStarts() {
    // start may activate more components: loop until none is waiting
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : list) {
            if (c->started_ || c->destroyed_) continue;
            if (!c->live_) { continue; }  // starts when it becomes live again
            c->started_ = true;
            c->start();
        }
    }
}


}  // namespace lk
