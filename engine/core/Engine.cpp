#include "engine/core/Engine.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace lk {

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> r;
    for (auto& o : objects)
        if (!o->parent() && !o->destroyed()) r.push_back(o.get());
    return r;
}

Engine& Engine::get() {
    static Engine e;
    return e;
}

double Engine::secondsSinceStart() const {
    long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return (now - startedNs_) / 1e9;
}

Engine::Engine() {
    startedNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const char* r = std::getenv("LATCHKEY_ROOT");
    setRoot(r && *r ? r : LK_SOURCE_DIR);
}

void Engine::setRoot(const std::string& r) {
    root_ = r;
    catalog_.clear();
}

void Engine::reset() {
    unloadScene();
    // persistent objects go too
    for (auto& o : persistentOwned_) o->destroyed_ = true;
    for (auto& o : persistentOwned_)
        for (auto& c : o->comps_) {
            if (c->live_) setLive(c.get(), false);
            if (c->created_) c->onDestroy();
            c->destroyed_ = true;
        }
    for (auto& o : persistentOwned_)
        for (auto* s : subsystems_) s->objectDestroyed(o.get());
    ++sceneGen_;
    persistentOwned_.clear();
    persistent_.clear();
    invokes_.clear();
    for (auto& r : seqs_) if (r.h) killSeq(r.h);
    seqs_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    destroyCompQueue_.clear();
    pendingScene_.clear();
    scene_.reset();
    time_ = utime_ = fixedAccum_ = 0;
    dt_ = udt_ = 0;
    frames_ = 0;
    sceneFrames_ = 0;
    timeScale = 1;
    frozen_ = false;
    overlayPaused = false;
    masterVolume = 1;
    raw = RawInput{};
    input_ = Input{};
    rng_.seed(1);
    quitRequested = false;
    onSceneLoaded = nullptr;
    onLoadError = nullptr;
    endOfFrameHooks.clear();
}

// ---------------------------------------------------------------------------------------------
// scenes

void Engine::scanScenes() {
    catalog_.clear();
    std::error_code ec;
    fs::path dir = scenesDir();
    if (!fs::is_directory(dir, ec)) return;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        if (it->is_directory() && p.filename() == "prefabs") { it.disable_recursion_pending(); continue; }
        if (p.extension() != ".json" || !it->is_regular_file()) continue;
        if (p.filename() == "hint.json") continue;  // a level's hint texts, kept beside its scene
        catalog_.push_back(SceneInfo{p.stem().string(), fs::absolute(p).string()});
    }
    std::sort(catalog_.begin(), catalog_.end(), [](auto& a, auto& b) { return a.name < b.name; });
}

const SceneInfo* Engine::sceneInfo(const std::string& name) const {
    if (catalog_.empty()) const_cast<Engine*>(this)->scanScenes();
    for (auto& s : catalog_)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& Engine::activeSceneName() const { return scene_ ? scene_->name : emptyName_; }

void Engine::unloadScene() {
    if (!scene_) return;
    // persistent objects placed under a scene object stay, as roots of their own
    for (auto& o : persistentOwned_)
        if (o->parent_ && !o->parent_->persistent_) {
            o->setParent(nullptr, true);
            if (std::find(persistent_.begin(), persistent_.end(), o.get()) == persistent_.end()) persistent_.push_back(o.get());
        }
    ++sceneGen_;
    for (auto& o : scene_->objects) o->destroyed_ = true;
    for (auto& o : scene_->objects)
        for (auto& c : o->comps_)
            if (c->live_) setLive(c.get(), false);
    for (auto& o : scene_->objects)
        for (auto& c : o->comps_) {
            if (c->created_) c->onDestroy();
            c->destroyed_ = true;
        }
    // drop everything pending of the scene's components
    std::unordered_map<Component*, bool> dead;
    for (auto& o : scene_->objects)
        for (auto& c : o->comps_) dead[c.get()] = true;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [&](auto& i) { return dead.count(i.comp); }), invokes_.end());
    for (auto& r : seqs_)
        if (r.h && dead.count(r.comp)) killSeq(r.h);
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](auto& r) { return !r.h; }), seqs_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [&](Component* c) { return dead.count(c); }), pendingStart_.end());
    destroyCompQueue_.erase(std::remove_if(destroyCompQueue_.begin(), destroyCompQueue_.end(), [&](Component* c) { return dead.count(c); }), destroyCompQueue_.end());
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](SceneObject* o) { return !o->persistent_; }), destroyQueue_.end());
    // persistent objects may have children that belonged to the scene: detach them first
    for (auto& o : scene_->objects)
        if (o->parent_ && o->parent_->persistent_) {
            auto& v = o->parent_->children_;
            v.erase(std::remove(v.begin(), v.end(), o.get()), v.end());
            o->parent_ = nullptr;
        }
    for (auto& o : scene_->objects)
        for (auto* s : subsystems_) s->objectDestroyed(o.get());
    for (auto* s : subsystems_) s->sceneUnloaded();
    scene_.reset();
}

void Engine::loadSceneFile(const std::string& path, const std::string& nameIn) {
    std::string name = nameIn.empty() ? fs::path(path).stem().string() : nameIn;
    auto fresh = std::make_unique<Scene>();
    fresh->name = name;
    fresh->file = path;
    SceneLoader loader;
    loader.buildScene(path, *fresh);  // throws LoadError; the old scene stays intact then
    unloadScene();
    scene_ = std::move(fresh);
    for (auto& o : scene_->objects) o->scene_ = scene_.get();
    sceneFrames_ = 0;
    input_.multiTouchEnabled = input_.multiTouchEnabled;  // kept; scene changes decide
    finishLoad();
}

void Engine::finishLoad() {
    // Activation in file order: onCreate and onEnable of each object's components.
    auto roots = scene_->roots();
    for (auto* r : roots)
        if (!r->destroyed_) r->updateActiveInHierarchy(true);
    if (onSceneLoaded) onSceneLoaded(scene_->name);
}

void Engine::loadSceneNow(const std::string& name) {
    const SceneInfo* si = sceneInfo(name);
    if (!si) throw LoadError("no scene named '" + name + "' in the build");
    loadSceneFile(si->file, si->name);
}

void Engine::requestScene(const std::string& name) { pendingScene_ = name; }

void Engine::doSceneChange() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    try {
        loadSceneNow(name);
    } catch (const std::exception& e) {
        log::error(e.what());
        if (onLoadError) onLoadError(e.what());
    }
}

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
        if (parent->persistent_) dontDestroyOnLoad(raw);
    }
    raw->updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

static void collectTree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (auto* c : o->children()) collectTree(c, out);
}

void Engine::dontDestroyOnLoad(SceneObject* o) {
    if (!o || o->persistent_) return;
    if (o->parent_ && !o->parent_->persistent_) o->setParent(nullptr, true);
    std::vector<SceneObject*> tree;
    collectTree(o, tree);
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
    destroyQueue_.push_back(o);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->live_) setLive(c, false);
    c->destroyed_ = true;
    destroyCompQueue_.push_back(c);
}

void Engine::flushDestroyed() {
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
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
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
            if (o->parent_) {
                auto& v = o->parent_->children_;
                v.erase(std::remove(v.begin(), v.end(), o), v.end());
                o->parent_ = nullptr;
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
    c->started_ = false;
    c->live_ = false;
    c->destroyed_ = false;
}

SceneObject* Engine::instantiate(SceneObject* src, SceneObject* parent, bool keepWorld) {
    if (!src) return nullptr;
    TreeCopy map;
    SceneObject* dst = copyTree(*this, src, nullptr, map);
    Remap r;
    r.object = [&](SceneObject* o) { auto it = map.objs.find(o); return it == map.objs.end() ? o : it->second; };
    r.component = [&](Component* c) { auto it = map.comps.find(c); return it == map.comps.end() ? c : it->second; };
    for (auto& [from, to] : map.comps) {
        const ClassInfo* ci = to->cls();
        for (const ClassInfo* k = ci; k; k = k->base)
            for (auto& f : k->fields) f.remap(to, r);
        to->onCopied();
    }
    if (parent) dst->setParent(parent, keepWorld);
    else if (keepWorld) dst->setPosition(src->position());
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
    c->created_ = true;
    c->onCreate();
}

void Engine::setLive(Component* c, bool live) {
    if (c->live_ == live) return;
    c->live_ = live;
    if (live) {
        c->onEnable();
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

// ---------------------------------------------------------------------------------------------
// delayed calls and sequences

void Engine::invokeLater(Component* c, const std::string& op, float seconds, float repeat) {
    if (!c || c->destroyed_) return;
    if (!c->cls() || !c->cls()->op(op)) {
        log::error("delayed call: " + c->className() + " has no operation '" + op + "'");
        return;
    }
    invokes_.push_back(Invoke{c, op, time_ + std::max(0.0f, seconds), repeat, ++invokeSeq_});
}

void Engine::cancelInvokes(Component* c, const std::string& op) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](auto& i) { return i.comp == c && (op.empty() || i.op == op); }),
                   invokes_.end());
}

bool Engine::isInvoking(const Component* c, const std::string& op) const {
    for (auto& i : invokes_)
        if (i.comp == c && (op.empty() || i.op == op)) return true;
    return false;
}

void Engine::runInvokes() {
    if (frozen_ || invokes_.empty()) return;
    const unsigned long lastSeq = invokeSeq_;
    for (;;) {
        // the earliest due call scheduled before this phase began; ties by scheduling order
        int best = -1;
        for (int i = 0; i < (int)invokes_.size(); ++i) {
            auto& v = invokes_[i];
            if (v.seq > lastSeq || v.due > time_ + 1e-9) continue;
            if (best < 0 || v.due < invokes_[best].due || (v.due == invokes_[best].due && v.seq < invokes_[best].seq)) best = i;
        }
        if (best < 0) break;
        Invoke call = invokes_[best];
        if (call.repeat > 0) {
            invokes_[best].due += call.repeat;
            invokes_[best].seq = ++invokeSeq_;  // runs again in a later frame at the earliest
        } else {
            invokes_.erase(invokes_.begin() + best);
        }
        if (call.comp->destroyed_ || (call.comp->obj_ && call.comp->obj_->destroyed_)) continue;
        if (const OpInfo* op = call.comp->cls()->op(call.op)) op->call(call.comp, {});
    }
}

void Engine::startSequence(Component* c, Seq seq) {
    if (!c || !seq.h) return;
    if (!c->obj_ || !c->obj_->activeInHierarchy()) {
        log::warn("sequence not started: '" + (c->obj_ ? c->obj_->path() : std::string("?")) + "' is inactive");
        return;
    }
    Seq::Handle h = seq.release();
    resumeSeq(h);  // runs up to its first wait, as a coroutine start does
    auto doomed = std::find(doomedSeqs_.begin(), doomedSeqs_.end(), h);
    if (doomed != doomedSeqs_.end()) doomedSeqs_.erase(doomed);
    // it may have deactivated or removed its own object before its first wait
    if (h.done() || c->destroyed_ || !c->obj_->activeInHierarchy() || c->obj_->destroyed()) { h.destroy(); return; }
    seqs_.push_back(Running{c, h});
}

void Engine::resumeSeq(Seq::Handle h) {
    runningSeqs_.push_back(h);
    h.resume();
    runningSeqs_.pop_back();
}

void Engine::killSeq(Seq::Handle& h) {
    if (!h) return;
    if (std::find(runningSeqs_.begin(), runningSeqs_.end(), h) != runningSeqs_.end()) doomedSeqs_.push_back(h);
    else h.destroy();
    h = {};
}

void Engine::stopSequences(Component* c) {
    for (auto& r : seqs_)
        if (r.comp == c && r.h) killSeq(r.h);
}

void Engine::stopSequencesOf(SceneObject* o) {
    for (auto& r : seqs_)
        if (r.h && r.comp->obj_ == o) killSeq(r.h);
}

void Engine::runSequences() {
    if (seqs_.empty()) return;
    size_t n = seqs_.size();
    for (size_t i = 0; i < n && i < seqs_.size(); ++i) {
        if (!seqs_[i].h) continue;
        auto h = seqs_[i].h;
        auto& p = h.promise();
        if (frozen_ && !p.realtime) continue;  // the game clock stands still
        bool ready = p.nextFrame || (p.realtime ? utime_ : time_) + 1e-9 >= p.resumeAt;
        if (!ready) continue;
        p.nextFrame = false;
        resumeSeq(h);
        auto doomed = std::find(doomedSeqs_.begin(), doomedSeqs_.end(), h);
        if (doomed != doomedSeqs_.end()) {
            doomedSeqs_.erase(doomed);
            h.destroy();
        } else if (h.done()) {
            h.destroy();
            for (auto& r : seqs_)
                if (r.h == h) r.h = {};
        }
    }
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](auto& r) { return !r.h; }), seqs_.end());
}

// ---------------------------------------------------------------------------------------------
// the frame

Prefs& Engine::prefs() {
    if (!prefs_) {
        prefs_ = Prefs::inMemory();
    }
    return *prefs_;
}
void Engine::setPrefs(std::unique_ptr<Prefs> p) { prefs_ = std::move(p); }

void Engine::addSubsystem(Subsystem* s) {
    if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end()) subsystems_.push_back(s);
}
void Engine::removeSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

template <class F> void Engine::forLive(F&& f) {
    // A snapshot: objects made during the phase join in the next one. The buffer is reused so
    // a frame does not allocate.
    std::vector<SceneObject*> local;
    bool own = !liveScratchBusy_;
    std::vector<SceneObject*>& objs = own ? liveScratch_ : local;
    liveScratchBusy_ = true;
    objs.clear();
    if (scene_)
        for (auto& o : scene_->objects) objs.push_back(o.get());
    for (auto& o : persistentOwned_) objs.push_back(o.get());
    const unsigned gen = sceneGen_;
    for (auto* o : objs) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            // a component that has not had its start yet waits for the next start pass
            if (c->started_ && c->isActiveAndEnabled()) f(c);
            if (gen != sceneGen_ || !o->activeInHierarchy()) break;
        }
        if (gen != sceneGen_) break;  // the scene was replaced under us: the snapshot is stale
    }
    if (own) liveScratchBusy_ = false;
}

void Engine::frame(float dt) {
    udt_ = dt;
    utime_ += dt;
    float scale = overlayPaused ? 0.0f : std::max(0.0f, timeScale);
    frozen_ = scale == 0.0f;
    dt_ = dt * scale;
    time_ += dt_;
    ++frames_;
    ++serial_;
    ++sceneFrames_;

    // physics steps due
    fixedAccum_ += dt_;
    while (fixedAccum_ >= fixedDeltaTime - 1e-7) {
        fixedAccum_ -= fixedDeltaTime;
        inFixed_ = true;
        runStarts();
        forLive([](Component* c) { c->fixedUpdate(); });
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(fixedDeltaTime);
        inFixed_ = false;
    }
    // input
    input_.blocked = overlayPaused;
    input_.beginFrame(raw);
    // per-frame calls
    runStarts();
    forLive([](Component* c) { c->update(); });
    // delayed calls and sequences
    runInvokes();
    runSequences();
    // animation and tweens
    forLive([](Component* c) { c->lateUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->afterScripts(dt_);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->draw();
    // end of frame
    flushDestroyed();
    if (prefs_) prefs_->flush();
    doSceneChange();
    if (!endOfFrameHooks.empty())
        for (auto& h : std::vector<std::function<void()>>(endOfFrameHooks)) h();
}

}  // namespace lk
