/*
 * Turns enum values and record pointers into the names and ids written to JSON, with the
 * pointer-returning lookups doing the work for both forms.
 */
#include "engine/content/WriteContext.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

nlohmann::ordered_json WriteContext::EnumName(std::type_index enumType, int64_t value) const {
    const std::string* name = FindEnumName(enumType, value);
    // Without a registry, a registered type or a name for the value, the number is written.
    return name ? nlohmann::ordered_json(*name) : nlohmann::ordered_json(value);
}

nlohmann::ordered_json WriteContext::RecordId(const void* record) const {
    const std::string* id = FindRecordId(record);
    return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
}

const std::string* WriteContext::FindEnumName(std::type_index enumType, int64_t value) const {
    const EnumType* type = types ? types->FindEnum(enumType) : nullptr;
    return type ? type->NameOf(value) : nullptr;
}

const std::string* WriteContext::FindRecordId(const void* record) const {
    return record && content ? content->RecordId(record) : nullptr;
}

}  // namespace engine
