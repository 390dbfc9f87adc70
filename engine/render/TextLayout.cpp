/*
 * Turns text into lines of code points, then into positioned quads. Lines decodes the text, splits
 * it into paragraphs and hands each to Wrap, which appends finished lines to a scratch kept per
 * thread. MeasureBlock and BuildInto both take their lines from there, so they agree on where
 * lines break, and each is done with them before Lines runs again. FittedFontSize calls
 * MeasureBlock at trial sizes and makes no quads itself.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using Line = std::vector<uint32_t>;

// The lists a layout works in, kept for their room so that laying a text out again allocates
// nothing once they have grown. Lines beyond `count` are spare.
struct Scratch {
    std::vector<uint32_t> codes;
    Line paragraph;
    Line current;
    Line candidate;
    std::vector<Line> lines;
    size_t count = 0;

    void AddLine(const Line& line) {
        // Grows the list only when no spare line is left; otherwise assign overwrites an old line
        // and reuses its buffer.
        if (count == lines.size()) lines.emplace_back();
        lines[count++].assign(line.begin(), line.end());
    }
};

Scratch& TheScratch() {
    // One scratch per thread, so layouts on different threads do not overwrite each other's lines.
    thread_local Scratch scratch;
    return scratch;
}

// Breaks one paragraph greedily at spaces; a word wider than the width stays whole on its line.
void Wrap(const FontAtlas& font, const Line& paragraph, float width, Scratch& out) {
    if (width <= 0) {
        out.AddLine(paragraph);
        return;
    }
    Line& current = out.current;
    Line& candidate = out.candidate;
    current.clear();
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = i;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        candidate.assign(current.begin(), current.end());
        if (!candidate.empty()) candidate.push_back(' ');
        candidate.insert(candidate.end(), paragraph.begin() + i, paragraph.begin() + end);
        // The first word of a line is taken unmeasured, so an overwide word causes no empty line
        // before it. With width 50, words of 30 and 25 and a space of 5 make 60, so the second
        // word starts a new line.
        if (!current.empty() && TextLayout::Measure(font, candidate) > width) {
            out.AddLine(current);
            current.assign(paragraph.begin() + i, paragraph.begin() + end);
        } else {
            current.swap(candidate);
        }
        // Steps over the space; after the last word this passes the end and stops the loop.
        i = end + 1;
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its height.
    out.AddLine(current);
}

// Column and Row read the alignment as row * 3 + column: value 5 is column 2, row 1.
int Column(TextAlignment a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAlignment a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

std::vector<uint32_t> TextLayout::Decode(std::string_view text) {
    std::vector<uint32_t> out;
    DecodeInto(text, out);
    return out;
}

void TextLayout::DecodeInto(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is not read past it.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
        // gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool isValid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            isValid = isValid && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(isValid ? code : 0xFFFD);
        // After a bad sequence only the lead is skipped, so C3 41 yields U+FFFD and then 'A'
        // instead of losing the letter.
        i += isValid ? length : 1;
    }
}

float TextLayout::Measure(const FontAtlas& font, const std::vector<uint32_t>& line) {
    float width = 0;
    for (uint32_t c : line) width += font.Glyph(c).xadvance;
    return width;
}

std::span<const std::vector<uint32_t>> TextLayout::Lines(const FontAtlas& font,
                                                         std::string_view text, float wrapWidth) {
    Scratch& scratch = TheScratch();
    // Resets the count but not the lists, whose buffers are reused.
    scratch.count = 0;
    DecodeInto(text, scratch.codes);
    Line& paragraph = scratch.paragraph;
    paragraph.clear();
    for (uint32_t c : scratch.codes) {
        if (c == '\n') {
            Wrap(font, paragraph, wrapWidth, scratch);
            paragraph.clear();
        } else if (c != '\r') {
            paragraph.push_back(c);
        }
    }
    // The last paragraph has no '\n' to end it. Empty text therefore gives one empty line, and
    // "a\n" gives two lines.
    Wrap(font, paragraph, wrapWidth, scratch);
    return {scratch.lines.data(), scratch.count};
}

Vec2 TextLayout::MeasureBlock(const FontAtlas& font, std::string_view text, float lineSpacing,
                              float wrapWidth) {
    const std::span<const Line> lines = Lines(font, text, wrapWidth);
    float width = 0;
    for (const Line& line : lines) width = std::max(width, Measure(font, line));
    return {width, font.lineHeight() * lineSpacing * static_cast<float>(lines.size())};
}

int TextLayout::FittedFontSize(const Text& text, Vec2 boxSize, float canvasFactor,
                               const FontAt& fontAt) {
    if (!text.isBestFit || text.text.empty() || canvasFactor <= 0) return text.fontSize;
    // How much the text at `size` must shrink to fit: 1 or more when it fits; 0 without a font.
    const auto fitAt = [&](int size) {
        const FontAtlas* font = fontAt(static_cast<float>(size) * canvasFactor);
        if (!font) return 0.0f;
        const Vec2 block =
            MeasureBlock(*font, text.text, text.lineSpacing, text.isWrapping ? boxSize.x : 0);
        // Half a pixel of slack keeps a text that fits exactly from shrinking on rounding.
        const float wide = block.x > 0 ? (boxSize.x + 0.5f) / block.x : 1e9f;
        // An extent of zero sets no limit, so the other direction decides.
        const float high = block.y > 0 ? (boxSize.y + 0.5f) / block.y : 1e9f;
        return std::min(wide, high);
    };
    // A minimum of the size itself or above leaves nothing to shrink; below 1 is no size.
    const int lowest = std::max(text.minFontSize, 1);
    // Past this check lowest is below fontSize, which keeps the clamp's bounds below in order.
    if (lowest >= text.fontSize) return text.fontSize;
    // Full size is tried first, and a missing font also keeps it. If size 40 measures 200 wide in
    // a box 100 wide, and height is no tighter, the ratio is 100.5 / 200 = 0.5025 and the search
    // starts at 20.
    const float atFull = fitAt(text.fontSize);
    if (atFull >= 1 || atFull == 0) return text.fontSize;
    // Glyphs scale almost in proportion to the size: start there and correct the rounding.
    int size = std::clamp(static_cast<int>(std::floor(static_cast<float>(text.fontSize) * atFull)),
                          lowest, text.fontSize - 1);
    while (size > lowest && fitAt(size) < 1) --size;
    while (size + 1 < text.fontSize && fitAt(size + 1) >= 1) ++size;
    return size;
}

TextBlock TextLayout::Build(const FontAtlas& font, std::string_view text, const Rect& box,
                            TextAlignment alignment, float lineSpacing, float wrapWidth) {
    TextBlock block;
    BuildInto(block, font, text, box, alignment, lineSpacing, wrapWidth);
    return block;
}

void TextLayout::BuildInto(TextBlock& block, const FontAtlas& font, std::string_view text,
                           const Rect& box, TextAlignment alignment, float lineSpacing,
                           float wrapWidth) {
    const std::span<const Line> lines = Lines(font, text, wrapWidth);

    block.quads.clear();
    block.width = 0;
    block.lineCount = static_cast<int>(lines.size());
    const float lineHeight = font.lineHeight() * lineSpacing;
    const float blockHeight = lineHeight * block.lineCount;
    // The top edge of the first line, with y up. For a box at y 10 of height 100 and a block 40
    // high, it is 110 for upper, 80 for middle and 50 for lower.
    const float top = Row(alignment) == 0   ? box.y + box.height
                      : Row(alignment) == 1 ? box.y + (box.height + blockHeight) * 0.5f
                                            : box.y + blockHeight;
    const float texelW = 1.0f / font.width(), texelH = 1.0f / font.height();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = Measure(font, lines[i]);
        block.width = std::max(block.width, width);
        // A line wider than the box overflows it: to the right when left-aligned, on both sides
        // when centred, to the left when right-aligned.
        float pen = Column(alignment) == 0   ? box.x
                    : Column(alignment) == 1 ? box.x + (box.width - width) * 0.5f
                                             : box.x + box.width - width;
        // Whole pixels keep the nearest texel under each pixel.
        pen = std::round(pen);
        const float baseline = std::round(top - font.ascent() - lineHeight * i);
        for (uint32_t c : lines[i]) {
            const GlyphInfo& g = font.Glyph(c);
            // A glyph with no area, as a space may be, gets no quad but still moves the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float x0 = std::round(pen + g.xoff);
                // yoff counts downwards from the baseline, so -12 puts the glyph's top 12 pixels
                // above it. The quad takes its size from the atlas cell, one pixel per texel.
                const float y1 = baseline - std::round(g.yoff);
                block.quads.push_back({{x0, y1 - (g.y1 - g.y0)},
                                       {x0 + (g.x1 - g.x0), y1},
                                       {g.x0 * texelW, g.y0 * texelH},
                                       {g.x1 * texelW, g.y1 * texelH}});
            }
            // The pen is not rounded between glyphs, so fractional advances do not build up an
            // error along the line.
            pen += g.xadvance;
        }
    }
}

}  // namespace engine
