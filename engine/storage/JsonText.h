// JSON text in and out without exceptions: parsing that reports where the text went wrong, floats
// stored so they print as their shortest single-precision text, and dumping that survives bad
// UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The parsed document, or empty with `error` (when given) saying what is wrong and where: the byte
// counted from 1 like the column, so the end of the text is one past its last byte.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error);

// A JSON number that dumps as the float's shortest text: 20000, 0.1, 12.5; null for NaN or
// infinity. Integral values within the 64-bit range become JSON integers.
nlohmann::ordered_json FloatToJson(float value);

// Compact text (no spaces or line breaks); invalid UTF-8 in strings is replaced, never thrown.
std::string DumpCompact(const nlohmann::ordered_json& json);

}  // namespace engine
