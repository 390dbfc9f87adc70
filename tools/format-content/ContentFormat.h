// The layout of the content's JSON files: two-space indentation, keys in their order, and a
// short array or small object on one line wherever that line fits in the column limit. Rows of a
// picture ("rows": [...] of strings) always stand one a line, so a field reads as it looks; a
// long list of numbers fills its lines instead of taking one line per number.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tools {

class ContentFormat {
  public:
    static constexpr size_t Columns = 100;
    static constexpr int Indent = 2;

    // The document as laid out, ending in a newline.
    static std::string Format(const nlohmann::ordered_json& document);
    // The value on one line: ", " between items and ": " after keys.
    static std::string OneLine(const nlohmann::ordered_json& value);

  private:
    // Appends `value`, whose first line already holds `lead` columns and whose last line is
    // followed by `tail` more (a comma).
    static void Write(const nlohmann::ordered_json& value, int indent, size_t lead, size_t tail,
                      bool isPicture, std::string& out);
    static void WriteItems(const nlohmann::ordered_json& value, int indent, std::string& out);
    static void WritePacked(const nlohmann::ordered_json& value, int indent, std::string& out);
    static bool IsPicture(const std::string& key, const nlohmann::ordered_json& value);
    // Whether a picture stands anywhere inside the value, which then cannot be on one line.
    static bool HoldsPicture(const nlohmann::ordered_json& value);
    static bool IsScalarList(const nlohmann::ordered_json& value);
};

}  // namespace tools
