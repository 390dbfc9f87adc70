// Compact JSON text written straight into a kept string, with no document built first: the same
// bytes as the compact dump of the equivalent document (keys in the order written, strings
// escaped as the dump escapes them, floats as FloatToJson gives them), so files written either
// way read and compare alike. Made for the texts written again and again during play (saves,
// event lines), which then allocate nothing once their buffer has grown.
#pragma once

#include <bitset>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/storage/JsonText.h"

namespace engine {

class JsonWriter {
  public:
    // Writes at the end of `out`, which must outlive the writer.
    explicit JsonWriter(std::string& out) : text(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The next member's key; its value follows.
    JsonWriter& Key(std::string_view key);

    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Int(int64_t value);
    JsonWriter& UInt(uint64_t value);
    JsonWriter& Float(float value);  // as FloatToJson(value) dumps
    JsonWriter& Double(double value);
    // Invalid UTF-8 is replaced as the dump replaces it.
    JsonWriter& String(std::string_view value);
    // Any document, as its compact dump (for values without a direct form here).
    JsonWriter& Value(const nlohmann::ordered_json& value);

    // Whether every object and array begun has ended.
    bool isComplete() const { return depth == 0; }

  private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    template <class I>
    JsonWriter& Integer(I value);

    std::string& text;
    int depth = 0;
    bool isAfterKey = false;
    std::bitset<MaxJsonDepth + 1> hasMember;  // at each depth, whether a value came before
};

// The text of `value` as a JSON string (quoted and escaped), added at the end of `out`.
void AppendJsonString(std::string_view value, std::string& out);

}  // namespace engine
