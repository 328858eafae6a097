#include "engine/core/Engine.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"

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

// Sequences still waiting when the program ends: their frames are ours to free. Only the frames:
// the scene's components may already be gone, so nothing else runs here.
Engine::~Engine() {
    for (auto& r : seqs_)
        if (r.h) r.h.destroy();
    seqs_.clear();
}

void Engine::setRoot(const std::string& r) {
    root_ = r;
    catalog_.clear();
    catalogScanned_ = false;
    foundScenes_.clear();
}

void Engine::reset() {
    unloadScene();
    // persistent objects go too
    SceneObject::structureChanged();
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
    keepScreenAwake = false;
    onSceneLoaded = nullptr;
    onLoadError = nullptr;
    endOfFrameHooks.clear();
    // last: the objects above may still have used them on their way out
    for (size_t i = 0; i < services_.size(); ++i)  // by index: a reset may make another service
        if (services_[i]) services_[i]->engineReset();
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

const std::vector<Component*>& Engine::hookList(unsigned hook) {
    if (hookListsFor_ != SceneObject::structureVersion()) {
        for (auto& l : hookLists_) l.clear();
        auto add = [&](SceneObject* o) {
            for (auto& c : o->comps_) {
                unsigned h = c->hooks();
                if (h & HookUpdate) hookLists_[0].push_back(c.get());
                if (h & HookFixedUpdate) hookLists_[1].push_back(c.get());
                if (h & HookLateUpdate) hookLists_[2].push_back(c.get());
            }
        };
        if (scene_)
            for (auto& o : scene_->objects) add(o.get());
        for (auto& o : persistentOwned_) add(o.get());
        hookListsFor_ = SceneObject::structureVersion();
    }
    return hookLists_[hook == HookUpdate ? 0 : hook == HookFixedUpdate ? 1 : 2];
}

template <class F> void Engine::forLive(unsigned hook, F&& f) {
    // A snapshot: components that join during the phase (not started yet) wait for the next
    // one. The buffer is reused so a frame does not allocate.
    std::vector<Component*> local;
    bool own = !liveScratchBusy_;
    std::vector<Component*>& comps = own ? liveScratch_ : local;
    liveScratchBusy_ = true;
    const std::vector<Component*>& list = hookList(hook);
    comps.assign(list.begin(), list.end());
    const unsigned gen = sceneGen_;
    for (Component* c : comps) {
        // a component that has not had its start yet waits for the next start pass
        if (c->started_ && c->isActiveAndEnabled()) f(c);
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
        forLive(HookFixedUpdate, [](Component* c) { c->fixedUpdate(); });
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(fixedDeltaTime);
        inFixed_ = false;
    }
    // input
    input_.blocked = overlayPaused;
    input_.beginFrame(raw);
    // per-frame calls
    runStarts();
    forLive(HookUpdate, [](Component* c) { c->update(); });
    // delayed calls and sequences
    runInvokes();
    runSequences();
    // animation and tweens
    forLive(HookLateUpdate, [](Component* c) { c->lateUpdate(); });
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
