// A registered component type: its fields, the operations interface buttons may call by name, and
// the factory that creates its instances for the content loader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TypeInfo.h"

namespace engine {

class Component;

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct ComponentType : TypeInfo {
    using Factory = std::unique_ptr<Component> (*)();
    using ToObject = void* (*)(Component*);

    ComponentType(std::string name, std::type_index cppType, Factory factory, ToObject toObject)
        : TypeInfo(std::move(name), cppType), factory(factory), toObject(toObject) {}

    Factory factory;    // null for abstract types, which only lend their fields to others
    ToObject toObject;  // the component as a pointer to this type, for the field accessors
    std::vector<OperationInfo> operations;

    // A new instance that knows its registered type; null for an abstract type.
    std::unique_ptr<Component> Create() const;
    // A default instance kept to test what the type is (e.g. whether it is a kind of Collider).
    const Component* Prototype() const;
    const OperationInfo* FindOperation(std::string_view operationName) const;

    // The registered type name of a component, or "Component" for one made outside the content
    // types (added directly in code).
    static std::string_view NameOf(const Component& component);

  private:
    mutable std::unique_ptr<Component> prototype;
};

}  // namespace engine
