// A font baked at one pixel size into a single-channel atlas with stb_truetype: Latin-1 glyphs
// (others show as '?'), their places in the atlas and their metrics. CPU data only; the renderer
// uploads the atlas. Bake at the size the text is drawn at, so glyphs map one texel to a pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphInfo {
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // texels of the atlas
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // quad offsets from the pen, y down
    float xadvance = 0;
};

class FontAtlas {
  public:
    // Bakes a TrueType font (the bytes of its file, named `fontName` in messages); null with
    // `error` set on failure.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<uint8_t>& fontFile,
                                           const std::string& fontName, float pixelHeight,
                                           std::string* error);

    // The glyph of a code point, or of '?' when the atlas has none.
    const GlyphInfo& Glyph(uint32_t codepoint) const;
    float pixelHeight() const { return atlasPixelHeight; }
    float ascent() const { return fontAscent; }    // pixels above the baseline
    float descent() const { return fontDescent; }  // pixels below it, negative
    float lineHeight() const { return fontAscent - fontDescent + fontLineGap; }
    int width() const { return atlasWidth; }
    int height() const { return atlasHeight; }
    // One byte of coverage per texel, top row first.
    const std::vector<uint8_t>& coverage() const { return atlasCoverage; }
    // Four bytes per texel, RGBA: white, with the coverage as alpha.
    std::vector<uint8_t> WhiteWithCoverage() const;

  private:
    FontAtlas() = default;
    bool Pack(const std::vector<uint8_t>& fontFile, int side);

    float atlasPixelHeight = 0;
    float fontAscent = 0, fontDescent = 0, fontLineGap = 0;
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<uint8_t> atlasCoverage;
    std::vector<GlyphInfo> glyphs;  // code points First..Last
};

}  // namespace engine
