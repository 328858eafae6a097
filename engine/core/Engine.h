#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Seq.h"
#include "engine/core/Service.h"

namespace lk {

class Prefs;
struct OpInfo;
class Engine;

// Engine subsystems that run at fixed points of the frame (physics, animation, drawing).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void fixedStep(float /*dt*/) {}     // each 0.02 s physics step, contacts after it
    virtual void afterScripts(float /*dt*/) {}  // animation and tweens, after delayed calls
    virtual void draw() {}
    virtual void objectDestroyed(SceneObject*) {}
    virtual void componentDestroyed(Component*) {}
    virtual void sceneUnloaded() {}
};

class Scene {
public:
    std::string name;
    std::string file;
    std::vector<SceneObject*> roots() const;
    // Every object of the scene in creation order (persistent objects are not in it).
    std::vector<std::unique_ptr<SceneObject>> objects;
};

struct SceneInfo {
    std::string name;
    std::string file;  // absolute path of its scene file
};

class Engine {
public:
    static Engine& get();
    // Fresh engine state (tests): drops every scene, persistent object, pending call.
    void reset();

    // --- paths ---
    const std::string& root() const { return root_; }
    void setRoot(const std::string& r);
    std::string scenesDir() const { return root_ + "/scenes"; }
    std::string resourcesDir() const { return root_ + "/resources"; }

    // --- scenes ---
    void scanScenes();  // the build's scene catalog: every scene file under scenes/
    const std::vector<SceneInfo>& catalog() const;  // scans on first use
    // A scene by name: at the usual places first (scenes/NAME/NAME.json, scenes/NNN/LevelNNN.json,
    // scenes/NAME.json), so that starting a level does not walk every folder; anything else
    // (a scene in another folder, an unknown name) is looked up in the full catalog.
    const SceneInfo* sceneInfo(const std::string& name) const;
    bool sceneExists(const std::string& name) const { return sceneInfo(name) != nullptr; }
    // Loads now (used at start and by tests); throws LoadError on a bad file.
    void loadSceneNow(const std::string& name);
    // Loads a scene from a file that is not in the catalog (tests, tools).
    void loadSceneFile(const std::string& path, const std::string& name = "");
    // In place of the current one at the end of this frame.
    void requestScene(const std::string& name);
    bool sceneChangePending() const { return !pendingScene_.empty(); }
    Scene* scene() { return scene_.get(); }
    const std::string& activeSceneName() const;
    // Frames run so far in the current scene.
    int sceneFrames() const { return sceneFrames_; }
    std::function<void(const std::string&)> onSceneLoaded;  // after the first awake pass
    std::function<void(const std::string& what)> onLoadError;  // a requested scene failed

    // --- objects ---
    SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
    void destroy(SceneObject* o);  // removed at the end of the frame; inactive at once
    void destroy(Component* c);
    void dontDestroyOnLoad(SceneObject* o);
    // Copy of an object tree with its components' current state; references into the tree
    // are redirected to the copy.
    SceneObject* instantiate(SceneObject* src, SceneObject* parent = nullptr, bool keepWorld = false);
    // A copy of the resource template resources/<name>.json (its single root object).
    SceneObject* instantiateResource(const std::string& name);
    // Lookups over the active scene and the persistent objects.
    SceneObject* find(const std::string& nameOrPath) const;  // active objects only
    SceneObject* findAny(const std::string& nameOrPath) const;  // inactive ones too
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    std::vector<SceneObject*> allObjects() const;  // scene then persistent, creation order
    // Whether the object an id names still exists and is not destroyed; constant time. An
    // id outlives its object: once the object is gone it is never alive again.
    bool alive(ObjectId id) const { return object(id) != nullptr; }
    // The object of an id while it is alive, else null.
    SceneObject* object(ObjectId id) const {
        size_t slot = (size_t)(id & 0xffffffffu);
        if (slot == 0 || slot > idSlots_.size()) return nullptr;
        const IdSlot& s = idSlots_[slot - 1];
        return s.generation == (std::uint32_t)(id >> 32) && s.obj && !s.obj->destroyed() ? s.obj : nullptr;
    }
    template <class T> T* findComponent(bool includeInactive = false) const {
        for (auto* o : allObjects())
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* o : allObjects())
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (auto* t : o->getAll<T>()) out.push_back(t);
        return out;
    }

    // --- time ---
    void frame(float dt);  // one whole frame
    float deltaTime() const { return dt_; }
    float unscaledDeltaTime() const { return udt_; }
    double time() const { return time_; }
    double unscaledTime() const { return utime_; }
    float timeScale = 1.0f;
    static constexpr float fixedDeltaTime = 0.02f;
    long frameCount() const { return frames_; }
    // Counts every frame of the process, never reset: "once per frame" guards use it.
    unsigned long frameSerial() const { return serial_; }
    bool inFixedStep() const { return inFixed_; }
    // Set while a full-screen overlay (an ad) holds the game: the game clock stops.
    bool overlayPaused = false;

    // --- delayed calls and sequences ---
    void invokeLater(Component* c, const std::string& op, float seconds, float repeat = -1);
    void cancelInvokes(Component* c, const std::string& op = "");
    bool isInvoking(const Component* c, const std::string& op) const;
    size_t pendingInvokes() const { return invokes_.size(); }
    void startSequence(Component* c, Seq seq);
    void stopSequences(Component* c);
    void stopSequencesOf(SceneObject* o);

    // --- services ---
    Random& random() { return rng_; }
    Input& input() { return input_; }
    RawInput raw;  // filled by the platform layer or a script runner before each frame
    Prefs& prefs();
    void setPrefs(std::unique_ptr<Prefs> p);
    float masterVolume = 1.0f;
    void addSubsystem(Subsystem* s);
    void removeSubsystem(Subsystem* s);
    // The engine's own instance of a service (see Service.h), made on first use. Call it from
    // the service's .cpp (its get()), so that one instance serves the game and the desktop layer.
    template <class T> T& service() {
        static const size_t slot = newServiceSlot();
        if (slot >= services_.size() || !services_[slot]) {
            std::unique_ptr<Service> made(new T());  // first: T may make services of its own
            if (slot >= services_.size()) services_.resize(slot + 1);
            services_[slot] = std::move(made);
        }
        return static_cast<T&>(*services_[slot]);
    }
    // Called on every frame after drawing (platform present, script runners).
    std::vector<std::function<void()>> endOfFrameHooks;
    // Platform hooks (set by the desktop layer; headless defaults are harmless).
    // Starts the browser on a web link; false when it could not (the platform logs why).
    std::function<bool(const std::string& url)> openUrl;
    // Opens a web link through the platform's openUrl and returns its answer (logged, and true,
    // when there is none: a headless run has no browser). Anything but an http or https link
    // (isWebLink) is refused with a log line and false.
    bool openLink(const std::string& url);
    std::function<void()> quit;
    bool quitRequested = false;
    bool keepScreenAwake = false;  // the platform keeps the screen from sleeping when set
    // When the engine came up (at static initialisation, i.e. the start of the process).
    double secondsSinceStart() const;
    std::string systemLanguage = "English";
    bool headless = true;
    bool devicePath = false;   // run input as the phone build does (touches, accelerometer)

    // internal, used by SceneObject / Component
    void objectActivated(SceneObject* o);
    void componentAttached(Component* c);
    void runCreate(Component* c);
    void setLive(Component* c, bool live);
    SceneObject* resolvePath(const std::string& path, bool includeInactive) const;
    std::vector<SceneObject*>& persistentRoots() { return persistent_; }
    ObjectId registerObject(SceneObject* o);  // SceneObject's constructor and destructor
    void unregisterObject(ObjectId id);

private:
    Engine();
    ~Engine();

    // Declared first, so it outlives every object the engine frees on its way out.
    struct IdSlot {
        std::uint32_t generation = 0;
        SceneObject* obj = nullptr;
    };
    std::vector<IdSlot> idSlots_;
    std::vector<std::uint32_t> freeIdSlots_;  // indices into idSlots_
    // Also before the objects: their components may still reach a service as they go.
    std::vector<std::unique_ptr<Service>> services_;  // by slot, in first-use order
    static size_t newServiceSlot();
    void unloadScene();
    void flushDestroyed();
    void runStarts();
    void runInvokes();
    void runSequences();
    void doSceneChange();
    void finishLoad();
    // Per-frame calls over every started, enabled component of an active object whose class
    // overrides the hook, in scene order (objects in creation order, then persistent ones;
    // components in attach order).
    template <class F> void forLive(unsigned hook, F&& f);
    // The components whose class overrides the hook (live or not), in that order; rebuilt
    // only when objects or components come or go.
    const std::vector<Component*>& hookList(unsigned hook);
    // A sequence may stop itself (or be stopped) while it runs: its frame is freed only once
    // it is suspended again.
    void resumeSeq(Seq::Handle h);
    void killSeq(Seq::Handle& h);

    std::string root_;
    std::vector<SceneInfo> catalog_;
    bool catalogScanned_ = false;
    std::map<std::string, SceneInfo> foundScenes_;  // found without the catalog, by name
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<SceneObject>> persistentOwned_;
    std::vector<SceneObject*> persistent_;
    std::vector<SceneObject*> runtimeCreated_;  // created by code before any scene existed
    std::string pendingScene_;
    std::string emptyName_;
    int sceneFrames_ = 0;

    float dt_ = 0, udt_ = 0;
    double time_ = 0, utime_ = 0, fixedAccum_ = 0;
    long frames_ = 0;
    unsigned long serial_ = 0;
    long long startedNs_ = 0;
    bool inFixed_ = false;

    struct Invoke {
        Component* comp;
        const OpInfo* fn;
        double due;
        float repeat;
        unsigned long seq;
    };
    std::vector<Invoke> invokes_;
    unsigned long invokeSeq_ = 0;
    struct Running {
        Component* comp;
        Seq::Handle h;
    };
    std::vector<Running> seqs_;
    std::vector<Seq::Handle> runningSeqs_;  // being resumed now (nested starts)
    std::vector<Seq::Handle> doomedSeqs_;   // stopped while running
    std::vector<Component*> liveScratch_;
    bool liveScratchBusy_ = false;
    static constexpr int kFrameHooks = 3;  // update, fixedUpdate, lateUpdate
    std::vector<Component*> hookLists_[kFrameHooks];
    unsigned hookListsFor_ = 0;  // the structure version they were built for
    unsigned sceneGen_ = 0;  // bumped whenever a scene's objects are freed
    bool frozen_ = false;    // time scale 0 this frame
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyCompQueue_;

    Random rng_;
    Input input_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<Subsystem*> subsystems_;
};

inline Engine& engine() { return Engine::get(); }

}  // namespace lk
