// A scene object: name, tag, layer, its own active flag, a transform and the components attached
// to it. Objects are created, activated and destroyed through the engine.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// Aligned to a cache line, with the transform first, so the fields a per-frame write of the
// placement touches share one line.
class alignas(64) GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    // From the object pools, so objects made in a row lie in a row.
    static void* operator new(std::size_t size) {
        return ObjectMemory::Allocate(size, alignof(GameObject));
    }
    static void operator delete(void* block, std::size_t size) {
        ObjectMemory::Free(block, size, alignof(GameObject));
    }
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId instanceId() const { return objectInstanceId; }
    Engine& engine() const { return *ownerEngine; }
    const std::string& name() const { return objectName; }
    void SetName(std::string name);
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag) { objectTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return objectTag == tag; }
    int layer() const { return objectLayer; }
    // A layer change counts as a move, so systems that watch placements (physics) notice it.
    void SetLayer(int layer) {
        if (objectLayer == layer) return;
        objectLayer = layer;
        objectTransform.MarkWorldDirty();
    }

    Transform& transform() { return objectTransform; }
    const Transform& transform() const { return objectTransform; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    // Activation runs Awake/OnEnable below; deactivation runs OnDisable and ends routines there.
    void SetActive(bool value);
    bool isDestroyPending() const { return isObjectDestroyPending; }
    bool isKeptAcrossLoads() const { return isObjectKeptAcrossLoads; }

    // Adds a component; on a live active object it is woken at once (Awake, OnEnable).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Takes a component made elsewhere (the content loader creates them by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : objectComponents) {
            if (auto* typed = ComponentAs<T>(c.get()); typed && !c->isComponentDestroyPending)
                return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : objectComponents) {
            if (auto* typed = ComponentAs<T>(c.get()); typed && !c->isComponentDestroyPending) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object and its descendants, depth first, parent before children; inactive objects
    // (and what is below them) are skipped unless includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponentInChildren<T>(includeInactive,
                                      [&found](T& typed) { found.push_back(&typed); });
        return found;
    }
    // Calls `visit(T&)` for each of them in the same order without building a list, for counts
    // and sums made during play; `visit` must not change the hierarchy.
    template <class T, class Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
        VisitInChildren<T>(*this, includeInactive, visit);
    }
    // The first in the same order; the search stops there.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return FindInChildren<T>(*this, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &objectTransform; t; t = t->parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return objectComponents; }

  private:
    friend class Engine;
    friend class Transform;

    template <class T, class Visit>
    static void VisitInChildren(const GameObject& object, bool includeInactive, Visit& visit) {
        if (!includeInactive && !object.isActiveInHierarchy) return;
        for (const auto& c : object.objectComponents) {
            if (auto* typed = ComponentAs<T>(c.get()); typed && !c->isComponentDestroyPending) {
                visit(*typed);
            }
        }
        for (const Transform* child : object.objectTransform.children()) {
            VisitInChildren<T>(child->gameObject(), includeInactive, visit);
        }
    }

    template <class T>
    static T* FindInChildren(const GameObject& object, bool includeInactive) {
        if (!includeInactive && !object.isActiveInHierarchy) return nullptr;
        if (T* typed = object.GetComponent<T>()) return typed;
        for (const Transform* child : object.objectTransform.children()) {
            if (T* typed = FindInChildren<T>(child->gameObject(), includeInactive)) return typed;
        }
        return nullptr;
    }

    void Attach(std::unique_ptr<Component> component);
    void SetParent(Transform* newParent, bool worldPositionStays);
    const std::vector<Transform*>& RootSiblings() const;

    Transform objectTransform{*this};
    bool isActiveSelf = true;
    bool isActiveInHierarchy = true;
    // While an instantiation or scene load is being built, nothing is woken yet.
    bool isBuilding = false;
    bool isObjectDestroyPending = false;
    bool isObjectKeptAcrossLoads = false;
    int objectLayer = 0;
    ObjectId objectInstanceId;
    Engine* ownerEngine;
    std::string objectName;
    std::string objectTag = "Untagged";
    std::vector<std::unique_ptr<Component>> objectComponents;
    size_t storeIndex = 0;  // position in the engine's object store
    size_t nameIndex = 0;   // position in the engine's list of objects of its name
};

inline Transform& Component::transform() const {
    return ownerGameObject->transform();
}

template <class T>
T* Component::GetComponent() const {
    return ownerGameObject->GetComponent<T>();
}

}  // namespace engine
