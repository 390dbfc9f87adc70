/*
 * Builds instances of a registered component type through its factory, marking each with that type
 * so its registered name can be read back from the instance.
 */
#include "engine/content/ComponentType.h"

#include "engine/core/Component.h"

namespace engine {

std::unique_ptr<Component> ComponentType::Create() const {
    if (!factory) return nullptr;
    std::unique_ptr<Component> component = factory();
    component->registeredType = this;
    return component;
}

const Component* ComponentType::Prototype() const {
    // Made on the first call and kept. An abstract type has no factory, so this stays null.
    if (!prototype) prototype = Create();
    return prototype.get();
}

std::string_view ComponentType::NameOf(const Component& component) {
    const ComponentType* type = component.type();
    return type ? std::string_view(type->name) : std::string_view("Component");
}

const OperationInfo* ComponentType::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& operation : operations) {
        if (operation.name == operationName) return &operation;
    }
    return nullptr;
}

}  // namespace engine
