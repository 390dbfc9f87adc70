/*
 * Accepts a file as a font only after its table bounds and then stb_truetype agree, and reads
 * which font name each style uses. Faults go to the ReadContext, and the caller gets an empty
 * result or a map without the faulty entries. Whether a style's font name belongs to a loaded font
 * is not checked here.
 */
#include "engine/content/FontLoader.h"

#include <stb_truetype.h>

#include "engine/content/ReadContext.h"

namespace engine {

namespace {
// Puts the first byte highest: the bytes 01 02 give 258. It checks no bounds, so callers must have
// compared the size first, and a count above 4 would push the leading bytes out of the result.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

// Whether the font's table directory and every table it lists lie inside the file.
// stb_truetype reads them without bounds of its own, so a cut-off file is refused before it looks.
bool TablesFit(const std::vector<uint8_t>& bytes) {
    constexpr size_t Header = 12, Entry = 16;
    if (bytes.size() < Header) return false;
    const size_t tables = BigEndian(bytes, 4, 2);
    // This must come before the loop, which reads the directory entries unchecked. With 10 tables
    // the directory ends at 12 + 10 * 16 = 172, so a file of 171 bytes is refused.
    if (Header + tables * Entry > bytes.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = Header + i * Entry;
        // Offset and length are widened to 64 bits so that their sum can't wrap: in 32 bits,
        // 0xFFFFFFFF + 2 would come out as 1 and pass the check.
        const uint64_t offset = BigEndian(bytes, entry + 8, 4);
        const uint64_t length = BigEndian(bytes, entry + 12, 4);
        if (offset + length > bytes.size()) return false;
    }
    return true;
}
}  // namespace

std::optional<FontFile> FontLoader::FromTrueType(std::string name, std::string_view bytes,
                                                 ReadContext& ctx) {
    FontFile font{std::move(name), ctx.file(), std::vector<uint8_t>(bytes.begin(), bytes.end())};
    // Needed only for the trial below and then dropped; the FontFile keeps the bytes, not the
    // parsed state.
    stbtt_fontinfo info;
    // Offset 0: a single font, not a collection.
    const bool isFont = TablesFit(font.bytes) &&
                        stbtt_GetFontOffsetForIndex(font.bytes.data(), 0) == 0 &&
                        stbtt_InitFont(&info, font.bytes.data(), 0);
    if (!isFont) {
        ctx.Fail("expected a TrueType font (got " + std::to_string(bytes.size()) +
                 " bytes that are none)");
        return std::nullopt;
    }
    return font;
}

std::map<std::string, std::string> FontLoader::ReadStyles(const nlohmann::ordered_json& json,
                                                          ReadContext& ctx) {
    std::map<std::string, std::string> styles;
    if (!json.is_object()) {
        ctx.Expected("fonts by style {\"regular\": ..., \"bold\": ...}", json);
        return styles;
    }
    for (const auto& [style, name] : json.items()) {
        auto step = ctx.Enter(style);
        if (style != FontStyles::Regular && style != FontStyles::Bold) {
            ctx.Fail("expected \"regular\" or \"bold\", no font style \"" + style + "\"");
        } else if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            // The name is tested for being text before get_ref, which would throw on another JSON
            // type.
            ctx.Expected("a font name", name);
        } else {
            styles.emplace(style, name.get<std::string>());
        }
    }
    return styles;
}

}  // namespace engine
