// The laid-out glyphs of each interface text, kept from frame to frame: a label is laid out again
// only when what decides its layout changes (its text, font, size, fitting, alignment, spacing,
// wrapping, rectangle or the canvas's scale), so that a still interface draws its texts without
// measuring, fitting or allocating. Labels that are gone are dropped as the cache grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Rect.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

class GpuResources;
struct BakedFont;

class TextLayoutCache {
  public:
    struct Laid {
        const BakedFont* font = nullptr;  // null when the text has no font to be drawn with
        const TextBlock* block = nullptr;
    };

    // The layout of `text` in `area` (pixels, unscaled) with `canvasFactor` pixels to a unit;
    // the block stays valid until the next call.
    Laid Layout(const Text& text, const Rect& area, float canvasFactor, GpuResources& gpu);

    size_t size() const { return entries.size(); }

  private:
    struct Entry {
        // What the layout was made from.
        std::string text;
        FontStyle fontStyle = FontStyle::Normal;
        int fontSize = 0;
        int minFontSize = 0;
        bool isBestFit = false;
        bool isWrapping = false;
        TextAlignment alignment = TextAlignment::UpperLeft;
        float lineSpacing = 0;
        Rect area;
        float canvasFactor = 0;
        // What it made.
        bool isLaidOut = false;
        int fittedSize = 0;
        const FontAtlas* atlas = nullptr;
        TextBlock block;
    };

    static bool Matches(const Entry& entry, const Text& text, const Rect& area, float canvasFactor);
    static void Remember(Entry& entry, const Text& text, const Rect& area, float canvasFactor);
    void DropGone();

    std::unordered_map<uint64_t, Entry> entries;  // by the label's id
    size_t dropAt = 64;                           // the size at which gone labels are dropped
};

}  // namespace engine
