#include "engine/content/WriteContext.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

nlohmann::ordered_json WriteContext::EnumName(std::type_index enumType, int64_t value) const {
    const EnumType* type = types ? types->FindEnum(enumType) : nullptr;
    const std::string* name = type ? type->NameOf(value) : nullptr;
    return name ? nlohmann::ordered_json(*name) : nlohmann::ordered_json(value);
}

nlohmann::ordered_json WriteContext::RecordId(const void* record) const {
    const std::string* id = record && content ? content->RecordId(record) : nullptr;
    return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
}

}  // namespace engine
