/*
 * Turns the bytes of a font file into a coverage atlas and a glyph table indexed by code point.
 * Bake reads the metrics, then has Pack try square atlases of growing side until one takes all the
 * glyphs. Glyph and WhiteWithCoverage only read the result.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>

namespace engine {

namespace {
constexpr uint32_t First = 32;
constexpr uint32_t Last = 255;
constexpr int MaxSide = 4096;
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<uint8_t>& fontFile,
                                           const std::string& fontName, float pixelHeight,
                                           std::string* error) {
    stbtt_fontinfo info;
    if (fontFile.empty() || !stbtt_InitFont(&info, fontFile.data(), 0)) {
        if (error) *error = "cannot read the font " + fontName;
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->atlasPixelHeight = std::clamp(pixelHeight, 4.0f, 512.0f);
    // The scale makes ascent minus descent equal the pixel height. Packing by the same height
    // keeps the glyphs in step with these metrics.
    const float scale = stbtt_ScaleForPixelHeight(&info, atlas->atlasPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas->fontAscent = ascent * scale;
    atlas->fontDescent = descent * scale;
    atlas->fontLineGap = lineGap * scale;
    // The smallest square power of two that holds every glyph.
    for (int side = 64; side <= MaxSide; side *= 2) {
        if (atlas->Pack(fontFile, side)) return atlas;
    }
    if (error) *error = "the font " + fontName + " does not fit an atlas at this size";
    return nullptr;
}

bool FontAtlas::Pack(const std::vector<uint8_t>& fontFile, int side) {
    // Cheap reject: the glyphs' boxes cannot fit if their area alone exceeds the atlas.
    const float cell = atlasPixelHeight * 0.7f + 2;
    // At 32 pixels a cell is 24.4 wide, and 224 of them take about 133,000 texels: side 256
    // (65,536) is skipped and 512 (262,144) is tried.
    if (cell * cell * (Last - First + 1) > static_cast<float>(side) * side) return false;
    std::vector<uint8_t> texels(static_cast<size_t>(side) * side);
    std::vector<stbtt_packedchar> packed(Last - First + 1);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, texels.data(), side, side, 0, 1, nullptr)) return false;
    // Returns zero if some glyph found no room. The atlas's own fields are written only after that
    // check, so a failed side leaves nothing behind.
    const int isPacked = stbtt_PackFontRange(&context, fontFile.data(), 0, atlasPixelHeight, First,
                                             Last - First + 1, packed.data());
    // Comes before the check so that the packer's memory is freed on both paths.
    stbtt_PackEnd(&context);
    if (!isPacked) return false;
    atlasWidth = atlasHeight = side;
    atlasCoverage = std::move(texels);
    glyphs.clear();
    for (const stbtt_packedchar& c : packed) {
        glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
    }
    return true;
}

std::vector<uint8_t> FontAtlas::WhiteWithCoverage() const {
    // Empty texels stay white too, so linear filtering at a glyph's edge blends the alpha without
    // darkening the colour.
    std::vector<uint8_t> texels(atlasCoverage.size() * 4, 255);
    for (size_t i = 0; i < atlasCoverage.size(); ++i) texels[i * 4 + 3] = atlasCoverage[i];
    return texels;
}

const GlyphInfo& FontAtlas::Glyph(uint32_t codepoint) const {
    // Code points 127..159 are control characters: no glyph either.
    const bool isMissing =
        codepoint < First || codepoint > Last || (codepoint >= 127 && codepoint < 160);
    const uint32_t shown = isMissing ? '?' : codepoint;
    // The table starts at code point 32, so '?' (63) is entry 31.
    return glyphs[shown - First];
}

}  // namespace engine
