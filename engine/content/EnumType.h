// A registered enum: its name and the names of its values, so fields of the enum read and write
// the value names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

struct EnumType {
    std::string name;
    std::type_index cppType;
    std::vector<std::pair<std::string, int64_t>> values;

    // The value of a name; false when the name is not one of the enum's.
    bool ValueOf(std::string_view valueName, int64_t& value) const {
        for (const auto& [candidate, number] : values) {
            if (candidate == valueName) {
                value = number;
                return true;
            }
        }
        return false;
    }
    // The first name of a value, or nullptr when it has none.
    const std::string* NameOf(int64_t value) const {
        for (const auto& [candidate, number] : values) {
            if (number == value) return &candidate;
        }
        return nullptr;
    }
    // "a Kind (\"A\", \"B\")" for messages.
    std::string Describe() const {
        std::string text = "a " + name + " (";
        for (size_t i = 0; i < values.size(); ++i) {
            text += (i ? ", \"" : "\"") + values[i].first + "\"";
        }
        return text + ")";
    }
};

}  // namespace engine
