// Decodes the sprites of the content: text pixel art (a palette of one-character keys and rows of
// those characters) and PNG files.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Sprite.h"

namespace engine {

class ReadContext;

class SpriteLoader {
  public:
    // {"palette": {"a": "#7a4a2a", ".": "transparent"}, "rows": ["a.a", ...]}.
    static std::optional<Sprite> FromPixelArt(std::string name, const nlohmann::ordered_json& json,
                                              ReadContext& ctx);
    // The bytes of a PNG file.
    static std::optional<Sprite> FromPng(std::string name, std::string_view bytes,
                                         ReadContext& ctx);
};

}  // namespace engine
