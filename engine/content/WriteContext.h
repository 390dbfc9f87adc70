// What writing a field value to JSON may need: enum names from the type registry and record ids
// from the content database. Either may be absent; values that need them are then written as null.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>

namespace engine {

class TypeRegistry;
class ContentDatabase;

struct WriteContext {
    const TypeRegistry* types = nullptr;
    const ContentDatabase* content = nullptr;

    // The enum value's registered name, or the number when it has none.
    nlohmann::ordered_json EnumName(std::type_index enumType, int64_t value) const;
    // The record's id, or null when the record is not content.
    nlohmann::ordered_json RecordId(const void* record) const;

    // The same as the names they stand for, for text written without a document: null when the
    // value has no registered name, or the record is not content.
    const std::string* FindEnumName(std::type_index enumType, int64_t value) const;
    const std::string* FindRecordId(const void* record) const;
};

}  // namespace engine
