// Base of every behaviour attached to a game object. The engine calls the lifecycle steps:
// Awake once when the object is first active, OnEnable at each activation while enabled, Start once
// before the first Update, Update and LateUpdate each frame, OnDisable and OnDestroy at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ObjectId.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;
struct ComponentType;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    // Components of every kind come from the object pools (the virtual destructor hands the
    // derived size back on delete).
    static void* operator new(std::size_t size) {
        return ObjectMemory::Allocate(size, alignof(std::max_align_t));
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ObjectMemory::Allocate(size, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block, std::size_t size) {
        ObjectMemory::Free(block, size, alignof(std::max_align_t));
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) {
        ObjectMemory::Free(block, size, static_cast<std::size_t>(alignment));
    }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *ownerGameObject; }
    Transform& transform() const;
    ObjectId instanceId() const { return componentInstanceId; }
    // The registered type, or nullptr for components not registered with the content types.
    const ComponentType* type() const { return registeredType; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isAwake() const { return stage != Stage::Created; }
    bool isStarted() const { return stage == Stage::Started; }
    // True from Destroy until the end of the frame, when the component goes away.
    bool isDestroyPending() const { return isComponentDestroyPending; }

    // Starts a routine owned by this component; its first stage runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling an Update that was never overridden once it has run, so an
    // override must not call this base version.
    virtual void Update() { hasUpdate = false; }
    // The engine stops calling a LateUpdate that was never overridden once it has run, so an
    // override must not call this base version.
    virtual void LateUpdate() { hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Set by the kinds whose Update and LateUpdate go on while the game is paused: the interface
    // that serves the pause panel (the event system, buttons, the panel itself); usually when made.
    void SetRunsWhilePaused(bool value) { isRunWhilePaused = value; }

  public:
    // Physics notifications, after the step in which the contact began.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // Application notifications: pause (true) and resume (false), and quit.
    virtual void OnApplicationPause(bool /*isPaused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Engine;
    friend class GameObject;
    enum class Stage : uint8_t { Created, Awake, Started };

    // The flags the per-frame walk reads come first, next to the table pointer it calls through.
    // Started, enabled, on an active object, nothing pending: kept by the engine whenever one of
    // those changes, so the walk reads only the component.
    bool isUpdating = false;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    Stage stage = Stage::Created;
    bool isEnabled = true;
    bool isStartQueued = false;
    bool isComponentDestroyPending = false;
    bool isTicking = false;  // in the engine's list of components the frame walks
    bool isRunWhilePaused = false;
    uint32_t routineCount = 0;
    uint32_t liveIndex = 0;  // position in the engine's creation-ordered component list
    uint32_t tickIndex = 0;  // position in the engine's walked list while isTicking
    GameObject* ownerGameObject = nullptr;
    ObjectId componentInstanceId;
    const ComponentType* registeredType = nullptr;

    friend class RoutineScheduler;
    friend struct ComponentType;
};

// `component` as a T, or null. A final T is matched by its exact type, which costs far less than a
// cast through the class hierarchy; the interface's layout and the searches of the field make
// many of these each frame.
template <class T>
T* ComponentAs(Component* component) {
    if (!component) return nullptr;
    if constexpr (std::is_final_v<T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
ObjectId IdOf(const T* object) {
    if constexpr (requires { object->instanceId(); }) {
        return object->instanceId();
    } else {
        return object->gameObject().instanceId();
    }
}

}  // namespace engine
