// JSON text in and out without exceptions: parsing that reports where the text went wrong and
// refuses nesting deep enough to exhaust the stack of anything that walks the document, floats
// stored so they print as their shortest single-precision text and read back as the same float,
// and dumping that survives bad UTF-8.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arrays and objects nested deeper than this are refused: the serialiser and our own readers
// recurse once per level, and no file of ours comes near it.
constexpr int MaxJsonDepth = 256;

// The parsed document, or empty with `error` (when given) saying what is wrong and where: the byte
// counted from 1 like the column, so the end of the text is one past its last byte.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error);

// A JSON number that dumps as the float's shortest text: 20000, 0.1, 12.5. Integral values within
// the 64-bit range become JSON integers. Infinities, which JSON cannot hold, become the largest
// finite float of their sign, so the value reads back; NaN becomes null.
nlohmann::ordered_json FloatToJson(float value);
// The float a JSON number stands for: any number that rounds to a finite float, including the
// shortest text of the largest one (3.4028235e+38, a little above it as a double); empty for
// anything else.
std::optional<float> JsonToFloat(const nlohmann::ordered_json& json);

// Compact text (no spaces or line breaks); invalid UTF-8 in strings is replaced, never thrown.
std::string DumpCompact(const nlohmann::ordered_json& json);
// The same text in place of what `out` held, in its buffer: a text saved again and again grows it
// once instead of allocating a new one each time.
void DumpCompactInto(const nlohmann::ordered_json& json, std::string& out);
// The same text added at the end of `out`.
void AppendCompact(const nlohmann::ordered_json& json, std::string& out);
// The first `maxLength` bytes of the compact text, ending in "..." when cut. Only what is shown
// is serialised, so a huge or deeply nested value costs no more than its excerpt.
std::string DumpExcerpt(const nlohmann::ordered_json& json, size_t maxLength);

}  // namespace engine
