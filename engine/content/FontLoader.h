// Checks the fonts of the content: a file is kept when it holds a TrueType font that can be read;
// and reads which font each text style is drawn in.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/FontFile.h"

namespace engine {

class ReadContext;

class FontLoader {
  public:
    // The font of a file's bytes; empty, with a fault in ctx, when they hold none.
    static std::optional<FontFile> FromTrueType(std::string name, std::string_view bytes,
                                                ReadContext& ctx);
    // {"regular": NAME, "bold": NAME} as style to font name; faults (an unknown style, a name
    // that is no text) go to ctx and leave the style out.
    static std::map<std::string, std::string> ReadStyles(const nlohmann::ordered_json& json,
                                                         ReadContext& ctx);
};

}  // namespace engine
