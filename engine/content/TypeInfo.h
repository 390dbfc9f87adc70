// What component and record types have in common: a name, the C++ type, and the fields in
// declaration order (the one list that loading, validation, saving and debug dumps all use).
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldInfo.h"

namespace engine {

struct TypeInfo {
    TypeInfo(std::string name, std::type_index cppType) : name(std::move(name)), cppType(cppType) {}
    virtual ~TypeInfo() = default;

    std::string name;
    std::type_index cppType;
    std::vector<FieldInfo> fields;

    // The field of that name, or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const FieldInfo& field : fields) {
            if (field.name() == fieldName) return &field;
        }
        return nullptr;
    }
};

}  // namespace engine
