// The engine: owns every game object, runs the frame loop, and holds the services the game reaches
// through it (time, random, scenes, routines, tweens, content). One engine exists at a time.
// Engine.cpp is the one file of core that includes the folders above it, to wire those subsystems
// into the engine (engine/layers.txt names it); this header only declares them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

class Random;
class SceneManager;
class RoutineScheduler;
class TweenManager;
class TypeRegistry;
class ContentDatabase;
class EventTrace;
class Prefs;
class Audio;
class TemplatePool;

// A platform phase plugged into the frame loop: input, physics, rendering.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}             // input: before anything else in the frame
    virtual void FixedStep(float /*dt*/) {}  // each fixed step, then its contact notifications
    virtual void Render() {}                 // after LateUpdate
};

struct EngineConfig {
    uint32_t seed = 0;
    bool isHeadless = true;
    // The development-editor run of a phone game: services that would send data stay silent.
    bool isEditorRun = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; asserts that one exists.
    static Engine& Get();
    static Engine* TryGet();

    const EngineConfig& config() const { return engineConfig; }
    Time& time() { return engineTime; }
    Random& random() { return *engineRandom; }
    SceneManager& scenes() { return *engineScenes; }
    RoutineScheduler& routines() { return *engineRoutines; }
    TweenManager& tweens() { return *engineTweens; }
    TypeRegistry& types() { return *engineTypes; }
    ContentDatabase& content() { return *engineContent; }
    EventTrace& events() { return *engineEvents; }
    // The preference store; the program loads it once the data folder is set, quit saves it.
    Prefs& prefs() { return *enginePrefs; }
    // The spent instances of pooled templates, kept for reuse within the scene.
    TemplatePool& pool() { return *templatePool; }
    // Sound, music and vibration; silent until the program opens its device.
    Audio& audio() { return *audioService; }

    // A new, empty, active object; a root unless a parent is given. Live at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Queues the object (with its children) or component for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object (re-parenting it to the root first) when the next scene is loaded.
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& Roots() const { return roots; }
    // The first active object by name, or by a path from a root such as "Level/Grid".
    GameObject* Find(std::string_view nameOrPath) const;
    // Every loaded component of a kind, active or not unless onlyActive, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObjectOfType<T>(includeInactive, [&found](T& typed) { found.push_back(&typed); });
        return found;
    }
    // Calls `visit(T&)` for each of them in the same order without building a list, for what
    // runs during play; `visit` must not add or destroy components.
    template <class T, class Visit>
    void ForEachObjectOfType(bool includeInactive, Visit&& visit) const {
        for (Component* c : liveComponents) {
            if (!c || c->isComponentDestroyPending) continue;
            if (!includeInactive && !c->ownerGameObject->activeInHierarchy()) continue;
            if (auto* typed = ComponentAs<T>(c)) visit(*typed);
        }
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    // Runs one whole frame that lasted `dt` real seconds.
    void Frame(float dt);
    // The game's pause. While it is on, a frame reads input, starts what was enabled, runs the
    // Update and LateUpdate of the components that run while paused (the interface), draws and
    // applies destructions and scene loads; game time, fixed steps (physics), every other
    // component's updates, routines and tweens wait, so the game goes on where it stood. Real
    // time and the frame count go on.
    void SetGamePaused(bool isPaused) { isGamePausedFlag = isPaused; }
    bool isGamePaused() const { return isGamePausedFlag; }
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Application notifications, delivered to every live active component; a pause also holds
    // the sound, and quit then saves the preference store.
    void NotifyPause(bool isPaused);
    void NotifyQuit();
    void RequestQuit() { isEngineQuitRequested = true; }
    bool isQuitRequested() const { return isEngineQuitRequested; }

    // Building trees (instantiation, scene loads): objects made with CreateObjectForBuild wake only
    // when FinishBuild runs for their roots, so fields and references are in place by Awake.
    // Room for `componentCount` components is made at once, so the list is allocated only once.
    GameObject* CreateObjectForBuild(std::string name, Transform* parent,
                                     size_t componentCount = 0);
    void FinishBuild(std::span<GameObject* const> builtRoots);
    // Destroys every root not kept across loads, at once (scene change), and every parked
    // instance of the pool wherever it is parked.
    void DestroyNonPersistentObjects();

    // Used by GameObject and Component; not for game code.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& component);
    void OnRootChanged(GameObject& object, bool isRoot);
    // Takes the components of an inactive subtree back to before their Starts, for the pool: the
    // next activation runs OnEnable and Start again, as for a new instance.
    void Unstart(GameObject& object);

  private:
    void RunPendingStarts();
    // Adds the components just started to the walked list and drops those with nothing left to
    // run, keeping creation order.
    void RefreshTicking();
    void Untick(Component& component);
    void RunFixedSteps();
    // While paused only the components that run while paused are walked.
    void RunUpdates(bool isLate, bool isPaused);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Wake(GameObject& object);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void QueueStart(Component& component);
    void SetActiveInHierarchy(GameObject& object, bool active, std::vector<GameObject*>& changed);
    static void RefreshUpdating(Component& component);
    static void RefreshUpdating(const GameObject& object);
    void AddName(GameObject& object);
    void RemoveName(GameObject& object);

    EngineConfig engineConfig;
    Time engineTime;
    double fixedAccumulator = 0;
    std::unique_ptr<Random> engineRandom;
    std::unique_ptr<SceneManager> engineScenes;
    std::unique_ptr<RoutineScheduler> engineRoutines;
    std::unique_ptr<TweenManager> engineTweens;
    std::unique_ptr<TypeRegistry> engineTypes;
    std::unique_ptr<ContentDatabase> engineContent;
    std::unique_ptr<EventTrace> engineEvents;
    std::unique_ptr<Prefs> enginePrefs;
    std::unique_ptr<TemplatePool> templatePool;
    std::unique_ptr<Audio> audioService;

    std::vector<std::unique_ptr<GameObject>> objects;  // owner of every object; order irrelevant
    std::vector<GameObject*> roots;                    // root objects in hierarchy order
    // Objects by name, each list in no order, so that a search by name that matches no active
    // object or one needs no walk of the hierarchy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>
        objectsByName;
    std::vector<Component*> liveComponents;  // creation order; null where destroyed
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> pendingDestroys;
    std::vector<Ref<Component>> pendingComponentDestroys;
    // The started components that may still have an Update or a LateUpdate to run, in creation
    // order; null where destroyed. The frame walks these rather than every component: most
    // components (renderers, colliders, inactive parts) never tick.
    std::vector<Component*> tickComponents;
    std::vector<Component*> startedScratch;  // started since the walked list was last refreshed
    size_t idleTickCount = 0;                // entries of the walked list that can be dropped
    std::vector<Component*> frameScratch;    // snapshot walked by the application notifications
    std::vector<Component*> lateScratch;  // the components of this frame's Update with a LateUpdate
    std::vector<Component*> mergeScratch;  // the walked list being merged with the new starts
    // The queues as they are worked through, kept for their room.
    std::vector<Ref<Component>> startScratch;
    std::vector<Ref<Component>> componentDestroyScratch;
    std::vector<Ref<GameObject>> destroyScratch;
    std::vector<Ref<GameObject>> topDestroyScratch;
    std::vector<EngineSystem*> systems;
    size_t deadComponentCount = 0;
    bool isEngineQuitRequested = false;
    bool isGamePausedFlag = false;
    bool isShuttingDown = false;

    friend class GameObject;
};

}  // namespace engine
