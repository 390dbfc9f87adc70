/*
 * Carries out the changes to a scene object that the engine has to hear about: renaming,
 * activation, attaching components and re-parenting. Each changes the object's own fields and
 * calls the engine, which keeps the name and root lists and wakes components. Ids come from
 * ObjectTable at construction or attachment and go back in the destructor.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : objectInstanceId(ObjectTable::Allocate()),
      ownerEngine(&engine),
      objectName(std::move(name)) {}

GameObject::~GameObject() {
    for (auto& component : objectComponents) ObjectTable::Release(component->componentInstanceId);
    ObjectTable::Release(objectInstanceId);
}

void GameObject::SetName(std::string name) {
    // Must run before the assignment: it gets only the object, so the old name has to be still in
    // place.
    ownerEngine->RemoveName(*this);
    objectName = std::move(name);
    ownerEngine->AddName(*this);
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    const bool wasActive = isActiveInHierarchy;
    isActiveSelf = value;
    ownerEngine->OnActiveChanged(*this, wasActive);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Owner and id are set before the engine is told, because on a live active object that call
    // runs Awake.
    component->ownerGameObject = this;
    component->componentInstanceId = ObjectTable::Allocate();
    Component& added = *component;
    objectComponents.push_back(std::move(component));
    ownerEngine->OnComponentAttached(added);
}

void GameObject::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == objectTransform.transformParent) return;
    assert(!newParent || !newParent->IsChildOf(objectTransform));  // no cycles
    // World placement is read before detaching, since afterwards it would be computed without the
    // old parent.
    const Vec3 worldPosition = objectTransform.position();
    const Quat worldRotation = objectTransform.rotation();
    const Vec3 worldScale = objectTransform.lossyScale();
    const bool wasRoot = objectTransform.transformParent == nullptr;
    const bool wasActive = isActiveInHierarchy;

    objectTransform.DetachFromParent();
    objectTransform.transformParent = newParent;
    if (newParent) newParent->transformChildren.push_back(&objectTransform);
    if (wasRoot != (newParent == nullptr)) ownerEngine->OnRootChanged(*this, newParent == nullptr);

    if (worldPositionStays) {
        objectTransform.SetPosition(worldPosition);
        objectTransform.SetRotation(worldRotation);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
        // World scale 6 under a parent scale of -2 gives 6 / 2 * -1 = -3. A zero parent axis gives
        // 0, as the floor avoids dividing by zero.
        objectTransform.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-12f)) *
                                      glm::sign(parentScale));
    } else {
        objectTransform.MarkWorldDirty();
    }
    // The new parent may differ in active state, so this runs even though the object's own flag is
    // unchanged.
    ownerEngine->OnActiveChanged(*this, wasActive);
}

const std::vector<Transform*>& GameObject::RootSiblings() const {
    // One buffer per thread, shared by all objects: the next call refills it, so callers must not
    // keep the reference.
    static thread_local std::vector<Transform*> rootTransforms;
    rootTransforms.clear();
    for (GameObject* root : ownerEngine->Roots()) rootTransforms.push_back(&root->objectTransform);
    return rootTransforms;
}

}  // namespace engine
