/*
 * Maps each text's id to its last layout and the inputs that produced it. Layout returns the
 * stored block when Matches finds the inputs equal and the font lookup still gives the same atlas;
 * otherwise it fits the size, rebuilds the block in place and has Remember store the new inputs.
 * DropGone sweeps out entries of dead objects before an entry is looked up.
 */
#include "engine/render/TextLayoutCache.h"

#include <algorithm>

#include "engine/core/ObjectId.h"
#include "engine/render/GpuResources.h"

namespace engine {

namespace {
// Ids with the same index but different generations get separate entries; IdOf reverses the
// packing. Index 2, generation 3 becomes 0x0000000200000003.
uint64_t KeyOf(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

ObjectId IdOf(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

TextLayoutCache::Laid TextLayoutCache::Layout(const Text& text, const Rect& area,
                                              float canvasFactor, GpuResources& gpu) {
    // Sweeping comes before the entry is referenced, as erasing could invalidate that reference.
    if (entries.size() >= dropAt) DropGone();
    Entry& entry = entries[KeyOf(text.instanceId())];
    if (entry.isLaidOut && Matches(entry, text, area, canvasFactor)) {
        // Fonts stay baked once made, so the same size finds the same atlas.
        const BakedFont* font =
            gpu.Font(text.fontStyle, static_cast<float>(entry.fittedSize) * canvasFactor);
        if (font && font->atlas.get() == entry.atlas) return {font, &entry.block};
    }
    // Cleared first so that a return without a font leaves no entry that looks valid; the next
    // call tries again.
    entry.isLaidOut = false;
    const int size = TextLayout::FittedFontSize(
        text, Vec2(area.width, area.height), canvasFactor, [&](float pixelSize) {
            const BakedFont* baked = gpu.Font(text.fontStyle, pixelSize);
            return baked ? baked->atlas.get() : nullptr;
        });
    const BakedFont* font = gpu.Font(text.fontStyle, static_cast<float>(size) * canvasFactor);
    if (!font) return {};
    TextLayout::BuildInto(entry.block, *font->atlas, text.text, area, text.alignment,
                          text.lineSpacing, text.isWrapping ? area.width : 0);
    Remember(entry, text, area, canvasFactor);
    entry.fittedSize = size;
    entry.atlas = font->atlas.get();
    entry.isLaidOut = true;
    return {font, &entry.block};
}

bool TextLayoutCache::Matches(const Entry& entry, const Text& text, const Rect& area,
                              float canvasFactor) {
    // The string is compared last, so it is read only when the other inputs agree.
    return entry.fontStyle == text.fontStyle && entry.fontSize == text.fontSize &&
           entry.minFontSize == text.minFontSize && entry.isBestFit == text.isBestFit &&
           entry.isWrapping == text.isWrapping && entry.alignment == text.alignment &&
           entry.lineSpacing == text.lineSpacing && entry.canvasFactor == canvasFactor &&
           SameRect(entry.area, area) && entry.text == text.text;
}

void TextLayoutCache::Remember(Entry& entry, const Text& text, const Rect& area,
                               float canvasFactor) {
    entry.text = text.text;
    entry.fontStyle = text.fontStyle;
    entry.fontSize = text.fontSize;
    entry.minFontSize = text.minFontSize;
    entry.isBestFit = text.isBestFit;
    entry.isWrapping = text.isWrapping;
    entry.alignment = text.alignment;
    entry.lineSpacing = text.lineSpacing;
    entry.area = area;
    entry.canvasFactor = canvasFactor;
}

void TextLayoutCache::DropGone() {
    std::erase_if(entries,
                  [](const auto& entry) { return !ObjectTable::IsAlive(IdOf(entry.first)); });
    // Doubling spaces the sweeps out as the cache grows: 100 survivors put the next at 200
    // entries, 10 put it at 64.
    dropAt = std::max<size_t>(64, entries.size() * 2);
}

}  // namespace engine
