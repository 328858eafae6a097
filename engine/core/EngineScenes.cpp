#include "engine/core/Engine.h"
#include <algorithm>
#include <filesystem>
#include <tuple>
#include <unordered_map>
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace lk {

// ---------------------------------------------------------------------------------------------
// scenes

void Engine::scanScenes() {
    catalog_.clear();
    foundScenes_.clear();
    catalogScanned_ = true;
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
    std::sort(catalog_.begin(), catalog_.end(), [](auto& a, auto& b) { return std::tie(a.name, a.file) < std::tie(b.name, b.file); });
}

const std::vector<SceneInfo>& Engine::catalog() const {
    if (!catalogScanned_) const_cast<Engine*>(this)->scanScenes();
    return catalog_;
}

// Where scene files are kept by convention; each is one stat, where the catalog reads every
// folder of the game.
static std::vector<std::string> usualPlaces(const std::string& scenes, const std::string& name) {
    std::vector<std::string> places;
    // names that are no file's stem, or that the catalog leaves out
    if (name.empty() || name == "hint" || name.find_first_of("/\\") != std::string::npos || name[0] == '.') return places;
    if (name.size() > 5 && name.starts_with("Level") &&
        std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        places.push_back(scenes + "/" + name.substr(5) + "/" + name + ".json");
    if (name != "prefabs") places.push_back(scenes + "/" + name + "/" + name + ".json");
    places.push_back(scenes + "/" + name + ".json");
    return places;
}

const SceneInfo* Engine::sceneInfo(const std::string& name) const {
    Engine& self = const_cast<Engine&>(*this);
    if (!catalogScanned_) {
        if (auto it = foundScenes_.find(name); it != foundScenes_.end()) return &it->second;
        std::error_code ec;
        for (auto& p : usualPlaces(scenesDir(), name))
            if (fs::is_regular_file(p, ec))
                return &self.foundScenes_.emplace(name, SceneInfo{name, fs::absolute(p).string()}).first->second;
        self.scanScenes();
    }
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
    SceneObject::structureChanged();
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
    // Physics steps fall on the same frames of a scene whatever ran before it, so a level
    // plays (and a recorded session replays) alike from the menu, a script or another level.
    fixedAccum_ = 0;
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


}  // namespace lk
