/*
 * Owns the game objects and drives their components through waking, starting, updating and
 * destruction, one frame at a time. A new component is woken when its object is active, queued for
 * Start, and joins the ticking list once started. Destroy only marks and queues; FlushDestroys
 * frees the queued objects at the end of the frame, so the walks made during it can hold plain
 * pointers. Objects and components store their own positions in the engine's lists, which makes
 * removal cheap but obliges code that moves an entry to update its index. Callbacks can re-enter
 * the engine, so flags and stages are set before they run and tested again after.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TemplatePool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Set in the constructor's body, after the services are built, and cleared at the end of the
// destructor's body.
Engine* currentEngine = nullptr;
constexpr size_t NameListRoom = 4;

// A list of objects for one walk over a subtree, taken from spares and given back when done, so
// that the walks made as objects are built, switched on and off and destroyed allocate nothing
// once the spares have grown. The walks nest (a callback may switch or destroy more), so each
// takes its own.
class ScratchList {
  public:
    ScratchList() {
        // Swapping takes over the spare's capacity along with its empty contents. With no spare
        // left, the list starts without storage and joins the spares later.
        if (!Spares().empty()) {
            list.swap(Spares().back());
            Spares().pop_back();
        }
    }
    ~ScratchList() {
        // Clearing drops the pointers but keeps the capacity for the next walk.
        list.clear();
        Spares().push_back(std::move(list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<GameObject*> list;

  private:
    static std::vector<std::vector<GameObject*>>& Spares() {
        static std::vector<std::vector<GameObject*>> spares;
        return spares;
    }
};

// Objects of a subtree in hierarchy order: the object, then each child's subtree in order.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    // Parents come before their children, which FinishBuild relies on. The list is a snapshot, so
    // callbacks may change the hierarchy while a caller walks it.
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

// The first active object of that name in a subtree, in hierarchy order.
GameObject* FindInSubtree(GameObject& object, std::string_view name) {
    if (object.name() == name && object.activeInHierarchy() && !object.isDestroyPending()) {
        return &object;
    }
    for (Transform* child : object.transform().children()) {
        if (GameObject* found = FindInSubtree(child->gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : engineConfig(config),
      engineRandom(std::make_unique<Random>(config.seed)),
      engineScenes(std::make_unique<SceneManager>(*this)),
      engineRoutines(std::make_unique<RoutineScheduler>(engineTime)),
      engineTweens(std::make_unique<TweenManager>(engineTime)),
      engineTypes(std::make_unique<TypeRegistry>()),
      engineContent(std::make_unique<ContentDatabase>()),
      engineEvents(std::make_unique<EventTrace>()),
      enginePrefs(std::make_unique<Prefs>()),
      templatePool(std::make_unique<TemplatePool>(*this)),
      audioService(std::make_unique<Audio>()) {
    assert(!currentEngine && "one engine at a time");
    currentEngine = this;
}

Engine::~Engine() {
    // Set before the callbacks run, so that OnActiveChanged still updates flags but no longer
    // wakes or disables components.
    isShuttingDown = true;
    std::vector<GameObject*> rootsCopy;
    rootsCopy.swap(roots);  // emptied at once: erasing root by root would be quadratic
    for (GameObject* root : rootsCopy) DestroyNow(*root);
    engineTweens->KillAll();
    // Frees objects that destroy callbacks created meanwhile. currentEngine is cleared after this,
    // so those callbacks can still reach the engine.
    objects.clear();
    currentEngine = nullptr;
}

Engine& Engine::Get() {
    assert(currentEngine && "no engine exists");
    return *currentEngine;
}

Engine* Engine::TryGet() {
    return currentEngine;
}

// ----- objects -----

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    // The building mark is lifted at once, so components attached from here on wake immediately if
    // the object is active.
    GameObject* object = CreateObjectForBuild(std::move(name), parent);
    object->isBuilding = false;
    return object;
}

// While isBuilding is set, attached components are only registered and stay asleep. FinishBuild
// must follow to clear the mark, settle the active flags and wake them.
GameObject* Engine::CreateObjectForBuild(std::string name, Transform* parent,
                                         size_t componentCount) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    object->objectComponents.reserve(componentCount);
    // The object's slot in objects, which DestroyNow uses to remove it without a search.
    object->storeIndex = objects.size();
    object->isBuilding = true;
    objects.push_back(std::move(owned));
    AddName(*object);
    if (parent) {
        object->objectTransform.transformParent = parent;
        parent->transformChildren.push_back(&object->objectTransform);
        object->isActiveInHierarchy = parent->gameObject().activeInHierarchy();
    } else {
        roots.push_back(object);
    }
    return object;
}

void Engine::FinishBuild(std::span<GameObject* const> builtRoots) {
    ScratchList scratch;
    std::vector<GameObject*>& built = scratch.list;
    for (GameObject* root : builtRoots) CollectSubtree(*root, built);
    // Flags first, so every object reads its final active state from any Awake.
    for (GameObject* object : built) {
        // A parent precedes its children in the list, so its flag is final when they read it. With
        // an inactive root, a child that is active itself still ends up inactive in the hierarchy.
        object->isBuilding = false;
        const Transform* parent = object->objectTransform.parent();
        object->isActiveInHierarchy =
            object->isActiveSelf && (!parent || parent->gameObject().activeInHierarchy());
    }
    for (GameObject* object : built) {
        // Tested for each object at its turn, because an earlier Awake may have switched it off or
        // asked for its destruction.
        if (object->activeInHierarchy() && !object->isObjectDestroyPending) Wake(*object);
    }
}

void Engine::Destroy(GameObject* object) {
    // A second request for the same object, or for one below an object already doomed, is ignored.
    if (!object || object->isObjectDestroyPending) return;
    // The whole subtree goes at the end of the frame; mark it so nothing below acts meanwhile.
    ScratchList scratch;
    std::vector<GameObject*>& subtree = scratch.list;
    CollectSubtree(*object, subtree);
    for (GameObject* doomed : subtree) {
        doomed->isObjectDestroyPending = true;
        RefreshUpdating(*doomed);
    }
    // Only the top object is queued. An object below it that was queued earlier stays in the list,
    // and FlushDestroys sorts that out.
    pendingDestroys.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->isComponentDestroyPending) return;
    // Marked before the refresh, which reads the mark and takes the component out of the update
    // walks for the rest of the frame.
    component->isComponentDestroyPending = true;
    RefreshUpdating(*component);
    pendingComponentDestroys.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // DestroyNonPersistentObjects reads the flag on roots only, so a child has to become a root
    // first. OnRootChanged drops the flag if the object is later given a parent.
    if (object->objectTransform.parent()) object->SetParent(nullptr, true);
    object->isObjectKeptAcrossLoads = true;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        // For "A/B/C" each root named A is asked for "B/C". Several roots may share the name, so a
        // miss under one moves on to the next.
        for (GameObject* root : roots) {
            if (root->name() != rootName || root->isObjectDestroyPending) continue;
            Transform* t = root->objectTransform.Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    // The name index answers the usual case without walking the hierarchy. Its lists have no
    // useful order, because RemoveName moves the last entry into the gap.
    const auto named = objectsByName.find(nameOrPath);
    if (named == objectsByName.end()) return nullptr;
    GameObject* found = nullptr;
    for (GameObject* object : named->second) {
        if (!object->activeInHierarchy() || object->isObjectDestroyPending) continue;
        if (!found) {
            found = object;
            continue;
        }
        // More than one: the first in hierarchy order.
        for (GameObject* root : roots) {
            if (GameObject* first = FindInSubtree(*root, nameOrPath)) return first;
        }
    }
    // Reached with a single match, or when no root leads to one of several, as while the
    // destructor has emptied roots.
    return found;
}

void Engine::AddName(GameObject& object) {
    // The name is the key that RemoveName looks up again, so a rename has to remove the object
    // under its old name and add it under the new one.
    const auto [entry, isNewName] = objectsByName.try_emplace(object.objectName);
    std::vector<GameObject*>& named = entry->second;
    // Names tend to come a few at a time (effect parts, texts): room for them at once.
    if (isNewName) named.reserve(NameListRoom);
    object.nameIndex = named.size();
    named.push_back(&object);
}

void Engine::RemoveName(GameObject& object) {
    const auto named = objectsByName.find(object.objectName);
    std::vector<GameObject*>& list = named->second;
    // The last entry fills the gap and takes over its index: removing a from [a, b, c] leaves [c,
    // b] with c at 0. The object must be listed under its current name, since the lookup result is
    // used unchecked.
    list[object.nameIndex] = list.back();
    list[object.nameIndex]->nameIndex = object.nameIndex;
    // An emptied list stays: objects of the same name tend to come again (effects, texts).
    list.pop_back();
}

// ----- lifecycle -----

void Engine::OnComponentAttached(Component& component) {
    // Besides locating the entry, liveIndex gives the creation order by which RefreshTicking
    // sorts.
    component.liveIndex = static_cast<uint32_t>(liveComponents.size());
    liveComponents.push_back(&component);
    GameObject& object = component.gameObject();
    // On an object still being built the component waits for FinishBuild; on an inactive one it
    // waits for activation.
    if (!object.isBuilding && object.activeInHierarchy()) Wake(component);
}

void Engine::Wake(GameObject& object) {
    // Callbacks may attach components: walk by index over what was there.
    const size_t count = object.objectComponents.size();
    // Components attached by a callback are woken by OnComponentAttached, so going past count
    // would wake them twice. The second bound covers a list that has shrunk.
    for (size_t i = 0; i < count && i < object.objectComponents.size(); ++i) {
        // A callback may have switched the object off; the components not reached yet wake at its
        // next activation.
        if (!object.activeInHierarchy()) return;
        Component& component = *object.objectComponents[i];
        if (!component.isComponentDestroyPending) Wake(component);
    }
}

void Engine::Wake(Component& component) {
    // The stage moves on before the call, so a nested Wake cannot run Awake twice. A disabled
    // component still gets Awake, and only OnEnable waits for it to be enabled.
    if (component.stage == Component::Stage::Created) {
        component.stage = Component::Stage::Awake;
        component.Awake();
    }
    // Tested after Awake, which may have disabled the component, switched its object off or asked
    // for destruction.
    if (component.isEnabled && component.ownerGameObject->activeInHierarchy() &&
        !component.isComponentDestroyPending) {
        Enable(component);
    }
}

void Engine::Enable(Component& component) {
    // Start does not follow directly; it is queued and runs from RunPendingStarts.
    component.OnEnable();
    QueueStart(component);
}

void Engine::Disable(Component& component) {
    component.OnDisable();
}

void Engine::QueueStart(Component& component) {
    // The flag keeps a component that is disabled and enabled again before its Start from being
    // queued twice. One already started is not queued again unless Unstart sets it back.
    if (component.stage == Component::Stage::Awake && !component.isStartQueued) {
        component.isStartQueued = true;
        pendingStarts.emplace_back(&component);
    }
}

void Engine::OnComponentEnabledChanged(Component& component) {
    // Refreshed ahead of the early returns, so isUpdating is right even when no callback is due.
    RefreshUpdating(component);
    GameObject& object = component.gameObject();
    if (object.isBuilding || !object.activeInHierarchy() || component.isComponentDestroyPending)
        return;
    // A component that has not been awake yet gets its OnEnable from Wake, after Awake.
    if (component.stage == Component::Stage::Created) return;
    if (component.isEnabled) {
        Enable(component);
    } else {
        Disable(component);
    }
}

void Engine::SetActiveInHierarchy(GameObject& object, bool active,
                                  std::vector<GameObject*>& changed) {
    if (object.isActiveInHierarchy == active) return;
    object.isActiveInHierarchy = active;
    changed.push_back(&object);
    for (Transform* child : object.objectTransform.children()) {
        GameObject& childObject = child->gameObject();
        // A child switched off itself is inactive either way, so the walk stops there and its
        // subtree keeps its flags and gets no callbacks.
        if (childObject.isActiveSelf) SetActiveInHierarchy(childObject, active, changed);
    }
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    const Transform* parent = object.objectTransform.parent();
    const bool isActive =
        object.isActiveSelf && (!parent || parent->gameObject().activeInHierarchy());
    if (isActive == wasActiveInHierarchy) return;
    // SetActiveInHierarchy returns at once when the flag already has the target value, so the old
    // value is put back to make it walk the subtree.
    object.isActiveInHierarchy = wasActiveInHierarchy;  // let the walk below flip it
    ScratchList scratch;
    std::vector<GameObject*>& changed = scratch.list;
    SetActiveInHierarchy(object, isActive, changed);
    for (GameObject* affected : changed) RefreshUpdating(*affected);
    // By now the flags are correct. A building object gets its callbacks from FinishBuild instead.
    if (object.isBuilding || isShuttingDown) return;

    for (GameObject* affected : changed) {
        // Doomed objects are not woken again, but they do get OnDisable when they are switched
        // off.
        if (affected->isObjectDestroyPending && isActive) continue;
        if (isActive) {
            // An earlier callback in this loop may have switched the object off again.
            if (affected->activeInHierarchy()) Wake(*affected);
            continue;
        }
        // Walked by index, because OnDisable may attach a component and reallocate the list.
        for (size_t i = 0; i < affected->objectComponents.size(); ++i) {
            Component& component = *affected->objectComponents[i];
            if (component.isAwake() && component.isEnabled) Disable(component);
            // Switching an object off ends the routines of its components, disabled ones included.
            // OnComponentEnabledChanged makes no such call when only the component is switched.
            engineRoutines->StopAll(component);
        }
    }
}

void Engine::OnRootChanged(GameObject& object, bool isRoot) {
    if (isRoot) {
        // A new root goes last, and this order decides which of several equally named objects Find
        // returns.
        roots.push_back(&object);
    } else {
        std::erase(roots, &object);
        object.isObjectKeptAcrossLoads = false;
    }
}

void Engine::Unstart(GameObject& root) {
    ScratchList scratch;
    std::vector<GameObject*>& subtree = scratch.list;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree) {
        for (auto& component : object->objectComponents) {
            if (component->stage == Component::Stage::Started) {
                // Back at Awake, the component is queued for Start again at its next enabling,
                // while Awake itself is not repeated.
                component->stage = Component::Stage::Awake;
            }
            Untick(*component);
            RefreshUpdating(*component);
        }
    }
}

// ----- destruction -----

void Engine::DestroyNow(GameObject& root) {
    ScratchList scratch;
    std::vector<GameObject*>& subtree = scratch.list;
    CollectSubtree(root, subtree);
    // The work goes in passes over the whole subtree: mark, OnDisable, OnDestroy, detach, free.
    // Callbacks can therefore still reach the other objects of the subtree, because none is freed
    // before the last callback has run.
    for (GameObject* object : subtree) {
        object->isObjectDestroyPending = true;
        RefreshUpdating(*object);
    }
    for (GameObject* object : subtree) {
        // Components of an inactive object are skipped, as they had their OnDisable when it was
        // switched off.
        if (!object->activeInHierarchy() || object->isBuilding) continue;
        for (auto& component : object->objectComponents) {
            if (component->isAwake() && component->isEnabled) component->OnDisable();
        }
    }
    for (GameObject* object : subtree) {
        for (auto& component : object->objectComponents) {
            if (component->isAwake()) component->OnDestroy();
            engineRoutines->StopAll(*component);
        }
    }
    if (root.objectTransform.parent()) {
        root.objectTransform.DetachFromParent();
    } else {
        std::erase(roots, &root);
    }
    for (GameObject* object : subtree) {
        for (auto& component : object->objectComponents) {
            // The slot is emptied rather than erased, which keeps the liveIndex of the other
            // components valid until FlushDestroys compacts the list.
            liveComponents[component->liveIndex] = nullptr;
            ++deadComponentCount;
            Untick(*component);
        }
        // Children were detached with their parent; free the object itself.
        object->objectTransform.transformChildren.clear();
        RemoveName(*object);
        const size_t index = object->storeIndex;
        // The last object takes the freed slot: removing B from [A, B, C, D] leaves [A, D, C] with
        // D at index 1. The pop then frees the object, so its name and indexes have to be read
        // before.
        std::swap(objects[index], objects.back());
        objects[index]->storeIndex = index;
        objects.pop_back();
    }
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& object = component.gameObject();
    // OnDisable is paired with an earlier OnEnable, so a component that is disabled or on an
    // inactive object skips it. OnDestroy needs only a past Awake.
    if (component.isAwake() && component.isEnabled && object.activeInHierarchy()) {
        component.OnDisable();
    }
    if (component.isAwake()) component.OnDestroy();
    engineRoutines->StopAll(component);
    liveComponents[component.liveIndex] = nullptr;
    ++deadComponentCount;
    Untick(component);
    auto& list = object.objectComponents;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    ObjectTable::Release(component.componentInstanceId);
    // Erasing frees the component, so it comes after the steps that read it.
    list.erase(it);
}

void Engine::FlushDestroys() {
    // Destroy callbacks may queue more; keep going until nothing is left. The lists swapped out
    // are kept, so that a frame that destroys allocates nothing once they have grown.
    while (!pendingDestroys.empty() || !pendingComponentDestroys.empty()) {
        std::vector<Ref<Component>>& components = componentDestroyScratch;
        components.clear();
        components.swap(pendingComponentDestroys);
        for (const Ref<Component>& component : components) {
            // When the whole object is doomed, DestroyNow runs this component's callbacks along
            // with the rest, so it is left to that.
            if (component && !component->gameObject().isObjectDestroyPending) {
                DestroyComponentNow(*component);
            }
        }
        std::vector<Ref<GameObject>>& queued = destroyScratch;
        queued.clear();
        queued.swap(pendingDestroys);
        // Only the topmost queued objects: destroying them frees what is queued below them.
        std::vector<Ref<GameObject>>& tops = topDestroyScratch;
        tops.clear();
        for (const Ref<GameObject>& object : queued) {
            if (!object) continue;
            bool isUnderQueued = false;
            for (Transform* t = object->objectTransform.parent(); t; t = t->parent()) {
                // If a child and then its parent are destroyed in one frame, both are queued, but
                // the child finds a doomed ancestor here and only the parent goes into tops.
                if (t->gameObject().isObjectDestroyPending) isUnderQueued = true;
            }
            if (!isUnderQueued) tops.push_back(object);
        }
        for (const Ref<GameObject>& object : tops) {
            // Tested again, because a callback of an object destroyed earlier in this loop may
            // have affected this one.
            if (object) DestroyNow(*object);
        }
    }
    // Compacts only when more than 64 slots are empty and they make up over half the list: 65 of
    // 129 qualify, 65 of 130 do not. Erasing keeps the order, so liveIndex still sorts by
    // creation.
    if (deadComponentCount > 64 && deadComponentCount * 2 > liveComponents.size()) {
        std::erase(liveComponents, nullptr);
        for (size_t i = 0; i < liveComponents.size(); ++i) {
            liveComponents[i]->liveIndex = static_cast<uint32_t>(i);
        }
        deadComponentCount = 0;
    }
    if (idleTickCount > 0) RefreshTicking();
}

void Engine::DestroyNonPersistentObjects() {
    // Parked instances belong to the scene that made them, even when parked under a kept object.
    for (GameObject* parked : templatePool->TakeParked()) DestroyNow(*parked);
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> kept;
    for (GameObject* root : roots) (root->isObjectKeptAcrossLoads ? kept : doomed).push_back(root);
    // From here roots holds only the kept objects, and roots created by destroy callbacks join
    // them.
    roots.swap(kept);  // taken out first: erasing root by root would be quadratic
    for (GameObject* root : doomed) DestroyNow(*root);
}

// ----- the frame -----

void Engine::Frame(float dt) {
    // Read once: a pause or a resume asked during the frame takes effect from the next one.
    const bool isPaused = isGamePausedFlag;
    engineTime.unscaledDeltaTime = dt;
    // Pausing stops scaled time only. With dt 0.02 and a timeScale of 0.5, time advances by 0.01
    // and unscaledTime by 0.02.
    engineTime.deltaTime = isPaused ? 0 : dt * engineTime.timeScale;
    engineTime.unscaledTime += dt;
    engineTime.time += engineTime.deltaTime;
    ++engineTime.frameCount;

    for (EngineSystem* system : systems) system->BeginFrame();
    // Starts run before the updates, so a component gets its Start and its first Update in the
    // same frame. One enabled during Update starts in the next frame.
    RunPendingStarts();
    if (!isPaused) RunFixedSteps();
    RunUpdates(false, isPaused);
    if (!isPaused) {
        engineRoutines->Tick();
        engineTweens->Tick();
    }
    RunUpdates(true, isPaused);
    for (EngineSystem* system : systems) system->Render();
    // Objects are freed only after the walks and rendering are done with their pointers. A pending
    // scene load is applied after that, once the frame's doomed objects are gone.
    FlushDestroys();
    engineScenes->ApplyPendingLoad();
}

void Engine::RunPendingStarts() {
    // A Start may enable further components, which land in pendingStarts and are handled in
    // another round of this frame.
    while (!pendingStarts.empty()) {
        // Swapped out with a kept list, so that starting allocates nothing once both have grown.
        std::vector<Ref<Component>>& batch = startScratch;
        batch.clear();
        batch.swap(pendingStarts);
        for (const Ref<Component>& queued : batch) {
            Component* component = queued.Get();
            if (!component) continue;
            // Cleared before the tests below, so a component that is skipped can be queued again
            // later.
            component->isStartQueued = false;
            if (component->stage != Component::Stage::Awake) continue;
            // A component disabled meanwhile starts when it is next enabled.
            if (!component->isActiveAndEnabled() || component->isComponentDestroyPending) continue;
            // Set before the call, so that disabling and enabling the component inside Start does
            // not queue a second one.
            component->stage = Component::Stage::Started;
            component->Start();
            // The stage is now Started, which is what lets isUpdating become true.
            RefreshUpdating(*component);
            startedScratch.push_back(component);
        }
    }
    if (!startedScratch.empty()) RefreshTicking();
}

void Engine::RefreshTicking() {
    const auto isIdle = [](const Component* component) {
        return !component || component->isComponentDestroyPending ||
               (!component->hasUpdate && !component->hasLateUpdate);
    };
    // Drops slots emptied by Untick and components with no update method left. The order of the
    // rest is kept, which the merge below needs.
    std::erase_if(tickComponents, [&](Component* component) {
        if (!isIdle(component)) return false;
        if (component) component->isTicking = false;
        return true;
    });
    const size_t kept = tickComponents.size();
    for (Component* component : startedScratch) {
        // The isTicking test keeps a component from being listed twice and then updated twice in a
        // frame.
        if (component->isTicking || isIdle(component)) continue;
        component->isTicking = true;
        tickComponents.push_back(component);
    }
    startedScratch.clear();
    const auto byCreation = [](const Component* a, const Component* b) {
        return a->liveIndex < b->liveIndex;
    };
    // The kept part is already sorted, so only the newcomers after it are. With kept indexes 2, 5,
    // 9 and newcomers 7, 4, the tail becomes 4, 7 and the merge gives 2, 4, 5, 7, 9.
    const auto middle = tickComponents.begin() + static_cast<std::ptrdiff_t>(kept);
    std::sort(middle, tickComponents.end(), byCreation);
    if (middle != tickComponents.end()) {
        // Merged through a kept list rather than in place, which would take a new buffer.
        mergeScratch.clear();
        std::merge(tickComponents.begin(), middle, middle, tickComponents.end(),
                   std::back_inserter(mergeScratch), byCreation);
        tickComponents.swap(mergeScratch);
    }
    for (size_t i = 0; i < tickComponents.size(); ++i) {
        // Positions have shifted, and Untick finds its slot by tickIndex.
        tickComponents[i]->tickIndex = static_cast<uint32_t>(i);
    }
    idleTickCount = 0;
}

void Engine::Untick(Component& component) {
    if (!component.isTicking) return;
    // Emptied, not erased, since RunUpdates may be walking the list. The count makes FlushDestroys
    // tidy up later.
    tickComponents[component.tickIndex] = nullptr;
    component.isTicking = false;
    ++idleTickCount;
}

void Engine::RunFixedSteps() {
    const double step = engineTime.fixedDeltaTime;
    fixedAccumulator += engineTime.deltaTime;
    int steps = 0;
    // With a step of 0.02 and a deltaTime of 0.05, two steps run and 0.01 is carried over. The
    // small tolerance lets a sum that rounding left just under a step still count. The step limit
    // bounds the work of one slow frame.
    while (fixedAccumulator + 1e-7 >= step && steps < engineTime.maxFixedStepsPerFrame) {
        for (EngineSystem* system : systems) system->FixedStep(engineTime.fixedDeltaTime);
        fixedAccumulator -= step;
        engineTime.fixedTime += step;
        ++steps;
    }
    // Too slow to keep up: drop the backlog rather than spiral.
    if (fixedAccumulator >= step) fixedAccumulator = 0;
}

void Engine::RunUpdates(bool isLate, bool isPaused) {
    // Update walks the components that had started when it began, in creation order: only the
    // frame's starts add to the walked list, and destruction and compaction wait for the end of
    // the frame, so no copy is needed. LateUpdate walks the part of that walk that has a
    // LateUpdate. A component with neither left goes at the end of the frame.
    if (isLate) {
        // lateScratch was filled by the Update pass of this frame, so that pass has to run first.
        // Its pause filter carries over to this one.
        for (Component* component : lateScratch) {
            // Read again here, because an Update may have disabled or doomed the component since
            // the list was made.
            if (!component->isUpdating) continue;
            component->LateUpdate();
            if (!component->hasLateUpdate && !component->hasUpdate) ++idleTickCount;
        }
        return;
    }
    lateScratch.clear();
    for (Component* component : tickComponents) {
        if (!component || (isPaused && !component->isRunWhilePaused)) continue;
        // Listed before the isUpdating test, so a component enabled by a later Update still gets
        // its LateUpdate in this frame.
        if (component->hasLateUpdate) lateScratch.push_back(component);
        if (!component->isUpdating || !component->hasUpdate) continue;
        component->Update();
        if (!component->hasUpdate && !component->hasLateUpdate) ++idleTickCount;
    }
}

void Engine::RefreshUpdating(Component& component) {
    const GameObject& object = *component.ownerGameObject;
    // Caches five conditions in one flag that the update walks can test cheaply. Code that changes
    // the stage, the enabled state, a destroy mark or the active state has to call this
    // afterwards, or the walks act on an old answer.
    component.isUpdating = component.stage == Component::Stage::Started && component.isEnabled &&
                           !component.isComponentDestroyPending && object.activeInHierarchy() &&
                           !object.isObjectDestroyPending;
}

void Engine::RefreshUpdating(const GameObject& object) {
    for (const auto& component : object.objectComponents) RefreshUpdating(*component);
}

void Engine::AddSystem(EngineSystem* system) {
    // Systems are called in the order they were added. The list does not own them, so a system has
    // to be removed before it is destroyed, and neither call belongs inside a system callback,
    // where Frame is iterating over the list.
    systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems, system);
}

void Engine::NotifyPause(bool isPaused) {
    audioService->SetApplicationPaused(isPaused);
    // Walks a copy, because a callback may attach components and reallocate liveComponents. The
    // copy can contain emptied slots, hence the null test. This does not touch isGamePausedFlag,
    // which is what Frame reads.
    frameScratch.assign(liveComponents.begin(), liveComponents.end());
    for (Component* component : frameScratch) {
        if (component && component->isAwake() && component->isActiveAndEnabled()) {
            component->OnApplicationPause(isPaused);
        }
    }
}

void Engine::NotifyQuit() {
    frameScratch.assign(liveComponents.begin(), liveComponents.end());
    for (Component* component : frameScratch) {
        if (component && component->isAwake() && component->isActiveAndEnabled()) {
            component->OnApplicationQuit();
        }
    }
    // Saved after the callbacks, so that preferences they change are included.
    enginePrefs->Save();
}

}  // namespace engine
