#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : id(ObjectTable::Allocate()), owner(&engine), objectName(std::move(name)) {}

GameObject::~GameObject() {
    for (auto& component : componentList) ObjectTable::Release(component->id);
    ObjectTable::Release(id);
}

void GameObject::SetName(std::string name) {
    owner->RemoveName(*this);
    objectName = std::move(name);
    owner->AddName(*this);
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    const bool wasActive = isActiveInHierarchy;
    isActiveSelf = value;
    owner->OnActiveChanged(*this, wasActive);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    component->id = ObjectTable::Allocate();
    Component& added = *component;
    componentList.push_back(std::move(component));
    owner->OnComponentAttached(added);
}

void GameObject::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == placement.parentTransform) return;
    assert(!newParent || !newParent->IsChildOf(placement));  // no cycles
    const Vec3 worldPosition = placement.position();
    const Quat worldRotation = placement.rotation();
    const Vec3 worldScale = placement.lossyScale();
    const bool wasRoot = placement.parentTransform == nullptr;
    const bool wasActive = isActiveInHierarchy;

    placement.DetachFromParent();
    placement.parentTransform = newParent;
    if (newParent) newParent->childList.push_back(&placement);
    if (wasRoot != (newParent == nullptr)) owner->OnRootChanged(*this, newParent == nullptr);

    if (worldPositionStays) {
        placement.SetPosition(worldPosition);
        placement.SetRotation(worldRotation);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
        placement.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-12f)) *
                                glm::sign(parentScale));
    } else {
        placement.MarkWorldDirty();
    }
    owner->OnActiveChanged(*this, wasActive);
}

const std::vector<Transform*>& GameObject::RootSiblings() const {
    static thread_local std::vector<Transform*> rootTransforms;
    rootTransforms.clear();
    for (GameObject* root : owner->Roots()) rootTransforms.push_back(&root->placement);
    return rootTransforms;
}

}  // namespace engine
