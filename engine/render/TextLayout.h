// Lays a text out with a baked font: UTF-8 decoded, lines broken at '\n' and (when a width is
// given) at spaces, each line aligned in a box, producing one textured quad per visible glyph;
// and the size at which a best-fit text fits its box. Coordinates are pixels with y up.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Text.h"

namespace engine {

struct GlyphQuad {
    Vec2 min, max;      // corners, y up
    Vec2 uvMin, uvMax;  // uvMin at the glyph's top-left texel
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    float width = 0;  // of the widest line
};

class TextLayout {
  public:
    // `box` places the text: lines are aligned inside it (a zero-size box aligns them around its
    // corner point); a positive `wrapWidth` breaks lines that would be wider.
    static TextBlock Build(const FontAtlas& font, std::string_view text, const Rect& box,
                           TextAlignment alignment, float lineSpacing, float wrapWidth);
    // The same into `block`, whose quad list keeps its room.
    static void BuildInto(TextBlock& block, const FontAtlas& font, std::string_view text,
                          const Rect& box, TextAlignment alignment, float lineSpacing,
                          float wrapWidth);
    // The code points of a UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint32_t> Decode(std::string_view text);
    static void DecodeInto(std::string_view text, std::vector<uint32_t>& out);
    // The advance of a run of code points, in pixels.
    static float Measure(const FontAtlas& font, const std::vector<uint32_t>& line);
    // The width of the widest line and the height of all lines, as Build would lay them out.
    static Vec2 MeasureBlock(const FontAtlas& font, std::string_view text, float lineSpacing,
                             float wrapWidth);

    // The font baked at a pixel size; null when it cannot be had.
    using FontAt = std::function<const FontAtlas*(float pixelSize)>;
    // The size, in reference units, at which `text` is drawn in a rectangle of `boxSize` pixels
    // with `canvasFactor` pixels to a unit: its fontSize, or with best fit the largest whole size
    // from minFontSize (at least 1) to fontSize at which it fits (minFontSize when none does; a
    // minimum at or above fontSize keeps fontSize).
    static int FittedFontSize(const Text& text, Vec2 boxSize, float canvasFactor,
                              const FontAt& fontAt);

  private:
    // The lines of a text: broken at '\n' and, for a positive width, at spaces. They are kept in
    // lists reused by the next call, so they are read before another layout starts.
    static std::span<const std::vector<uint32_t>> Lines(const FontAtlas& font,
                                                        std::string_view text, float wrapWidth);
};

}  // namespace engine
