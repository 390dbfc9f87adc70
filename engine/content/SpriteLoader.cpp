/*
 * Decodes pixel art and PNG data into sprites with four bytes per pixel. Both loaders check the
 * size against the texture limit, report faults through the ReadContext and return nothing when
 * the picture cannot be used. Pixel art goes on after most faults so that one load reports as many
 * as it can, and a flag gathered on the way decides at the end whether the sprite is returned.
 */
#include "engine/content/SpriteLoader.h"

#include <stb_image.h>

#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/content/ContentLimits.h"
#include "engine/content/FieldCodecs.h"
#include "engine/content/ReadContext.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;
using Rgba = std::array<uint8_t, 4>;

uint8_t ToByte(float channel) {
    // The cast does not clamp, so the channel must lie in 0 to 1. Rounding goes to the nearest
    // byte: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

bool ReadPalette(const Json& json, std::unordered_map<char, Rgba>& palette, ReadContext& ctx) {
    if (!json.is_object() || json.empty()) {
        return ctx.Expected("a palette {\"a\": \"#rrggbb\", ...}", json);
    }
    // A bad entry clears this flag but the loop goes on, so one load reports every faulty palette
    // entry.
    bool isValid = true;
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key.size() != 1) {
            isValid = ctx.Fail("expected a one-character palette key (got \"" + key + "\")");
            continue;
        }
        Color color;
        // Comparing with a JSON value of another type is simply false, so a number falls through
        // to the colour reader and its fault.
        if (value == "transparent") {
            palette[key[0]] = {0, 0, 0, 0};
        } else if (codec::ReadColor(value, color)) {
            palette[key[0]] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        } else {
            isValid = ctx.Expected("\"#rrggbb\", \"#rrggbbaa\" or \"transparent\"", value);
        }
    }
    return isValid;
}

// Whether a sprite of this size fits a texture; reports it when not.
bool FitsTexture(size_t width, size_t height, ReadContext& ctx) {
    const size_t side = ContentLimits::MaxSpriteSide;
    if (width <= side && height <= side) return true;
    const std::string most = std::to_string(side);
    return ctx.Fail("expected a sprite of at most " + most + " x " + most + " pixels (got " +
                    std::to_string(width) + " x " + std::to_string(height) + ")");
}
}  // namespace

std::optional<Sprite> SpriteLoader::FromPixelArt(std::string name, const Json& json,
                                                 ReadContext& ctx) {
    if (!json.is_object()) {
        ctx.Expected("a sprite {\"palette\": ..., \"rows\": ...}", json);
        return std::nullopt;
    }
    bool isValid = true;
    std::unordered_map<char, Rgba> palette;
    // The palette gets a pass of its own because "rows" may stand before it in the file, and the
    // pixels cannot be looked up until it is complete.
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key == "palette") {
            // ReadPalette stands first in the && so that it runs even after an earlier fault.
            isValid = ReadPalette(value, palette, ctx) && isValid;
        } else if (key != "rows") {
            isValid = ctx.Fail("expected \"palette\" or \"rows\", no key \"" + key + "\"");
        }
    }
    // A missing palette does not end the load, so the shape of the rows is still checked.
    if (!json.contains("palette")) isValid = ctx.Fail("expected a \"palette\"");
    if (!json.contains("rows")) {
        ctx.Fail("expected \"rows\"");
        return std::nullopt;
    }
    const Json& rows = json["rows"];
    auto step = ctx.Enter("rows");
    if (!rows.is_array() || rows.empty() || !rows[0].is_string() || rows[0].empty()) {
        ctx.Expected("a list of equal, non-empty rows", rows);
        return std::nullopt;
    }
    // The first row sets the width for the rest. It counts bytes, so a character encoded in
    // several bytes takes several columns.
    const size_t width = rows[0].get_ref<const std::string&>().size();
    if (!FitsTexture(width, rows.size(), ctx)) return std::nullopt;
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.width = static_cast<int>(width);
    sprite.height = static_cast<int>(rows.size());
    sprite.pixels.reserve(static_cast<size_t>(sprite.width) * sprite.height * 4);
    for (size_t r = 0; r < rows.size(); ++r) {
        auto rowStep = ctx.Enter(r);
        const Json& row = rows[r];
        if (!row.is_string() || row.get_ref<const std::string&>().size() != size_t(sprite.width)) {
            isValid = ctx.Expected("a row of " + std::to_string(sprite.width) + " characters", row);
            // Skipping a row leaves too few pixels, which does no harm because the cleared flag
            // discards the sprite.
            continue;
        }
        const std::string& text = row.get_ref<const std::string&>();
        for (size_t c = 0; c < text.size(); ++c) {
            auto found = palette.find(text[c]);
            if (found == palette.end()) {
                // Without a valid palette every pixel would be reported; its fault says enough.
                if (!palette.empty()) {
                    isValid = ctx.Fail("expected a palette key at column " + std::to_string(c) +
                                       " (got '" + std::string(1, text[c]) + "')");
                }
                // Also set when the palette is empty and nothing was reported here. The break then
                // limits each row to one unknown character.
                isValid = false;
                break;
            }
            sprite.pixels.insert(sprite.pixels.end(), found->second.begin(), found->second.end());
        }
    }
    if (!isValid) return std::nullopt;
    return sprite;
}

std::optional<Sprite> SpriteLoader::FromPng(std::string name, std::string_view bytes,
                                            ReadContext& ctx) {
    int width = 0, height = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // The size is read from the header first, so a huge picture is never decoded.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) &&
        !FitsTexture(static_cast<size_t>(width), static_cast<size_t>(height), ctx)) {
        return std::nullopt;
    }
    // Data whose header could not be read arrives here too, and a failed decode is reported with
    // its reason. The final 4 asks for RGBA whatever the file holds, while channels receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        ctx.Fail("expected a PNG image (got " + std::string(stbi_failure_reason()) + ")");
        return std::nullopt;
    }
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.width = width;
    sprite.height = height;
    // The decoder's buffer belongs to this function, so the pixels are copied out before it is
    // freed.
    sprite.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return sprite;
}

}  // namespace engine
