// A reference to a scene object as compiled from content: a node of the template being built (an
// offset from the node that holds the field, so it survives copying a template into another
// template), or a root path looked up in the live scene when the template is built.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;
class ReadContext;
struct ComponentType;

// A path from a root that a template could not resolve inside itself.
struct DeferredPath {
    std::string path;
    std::string origin;         // "FILE: POINTER", for the error logged if it is missing
    std::string componentName;  // the component wanted there, if any, for that error
};

struct ObjectLink {
    bool isSet = false;       // false: an empty reference (null in the file)
    int nodeOffset = 0;       // target node minus holding node, when not deferred
    int componentIndex = -1;  // component of the target node; -1 for the object itself
    const ComponentType* componentType = nullptr;  // the linked (or requested) component type
    std::shared_ptr<const DeferredPath> deferred;
};

// Whether a component is of the kind a reference asks for (e.g. any Collider).
using ComponentTest = bool (*)(const Component&);

// What a component reference asks for: a component that `isA` accepts (any when null), of
// `exactType` if given.
struct ComponentQuery {
    ComponentTest isA = nullptr;
    const ComponentType* exactType = nullptr;
    std::string_view wantedName;              // the C++ type's registered name, for messages
    const std::type_info* cppType = nullptr;  // the C++ type asked for, matched without isA

    // Whether components of a registered type answer the query.
    bool Accepts(const ComponentType& type) const;
};

template <class T>
bool IsComponentOf(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
}

// The objects a reference may point at while a template is compiled.
class ObjectScope {
  public:
    virtual ~ObjectScope() = default;
    // Links a path (and, with a query, a component of the object there); reports faults in ctx.
    virtual bool Link(std::string_view path, const ComponentQuery* query, ObjectLink& link,
                      ReadContext& ctx) = 0;
};

}  // namespace engine
