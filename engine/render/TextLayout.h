// Lays a text out with a baked font: UTF-8 decoded, lines broken at '\n' and (when a width is
// given) at spaces, each line aligned in a box, producing one textured quad per visible glyph.
// Coordinates are pixels with y up.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Rect.h"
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
    // The code points of a UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint32_t> Decode(std::string_view text);
    // The advance of a run of code points, in pixels.
    static float Measure(const FontAtlas& font, const std::vector<uint32_t>& line);
};

}  // namespace engine
