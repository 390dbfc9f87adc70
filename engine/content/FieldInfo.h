// One registered field of a component or record type: its name in the files and how its value is
// read and written. A field inherited from a base type carries the casts from the derived type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/FieldAccess.h"

namespace engine {

class FieldInfo {
  public:
    // Converts a pointer to a derived type into a pointer to the base that declares the field.
    using Upcast = void* (*)(void*);

    FieldInfo(std::string name, std::shared_ptr<const FieldAccess> access)
        : fieldName(std::move(name)), fieldAccess(std::move(access)) {}

    const std::string& name() const { return fieldName; }
    const FieldAccess& access() const { return *fieldAccess; }

    // The same field as seen from a type derived from the one that holds it.
    FieldInfo Rebased(Upcast toThisType) const {
        FieldInfo copy = *this;
        copy.upcasts.insert(copy.upcasts.begin(), toThisType);
        return copy;
    }
    // The object as the type that declares the field.
    void* Adjust(void* object) const {
        for (Upcast upcast : upcasts) object = upcast(object);
        return object;
    }
    const void* Adjust(const void* object) const { return Adjust(const_cast<void*>(object)); }

  private:
    std::string fieldName;
    std::shared_ptr<const FieldAccess> fieldAccess;
    std::vector<Upcast> upcasts;
};

}  // namespace engine
