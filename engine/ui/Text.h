// An interface text label: the text drawn in the element's rectangle with DejaVu Sans, wrapped at
// the rectangle's width, aligned by `alignment`, and with best fit shrunk until it fits. Sizes
// are in reference units (scaled with the canvas) and the glyphs are baked at the resulting pixel
// size. An outline (a ring of copies of the glyphs behind them) keeps a light text readable on a
// light or saturated background.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    float lineSpacing = 1;
    // Long lines break at spaces to fit the rectangle's width; otherwise they run past it.
    bool isWrapping = true;
    // Best fit: a text too large for its rectangle at fontSize is drawn at the largest whole size,
    // down to minFontSize, at which its lines (wrapped as they would be) fit. The outline is not
    // counted: it may reach its width past the rectangle, as it does at any size.
    bool isBestFit = false;
    int minFontSize = 10;
    // The outline's colour (transparent: none) and its width in reference units.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    bool hasOutline() const { return outlineColor.a > 0 && outlineWidth > 0; }
};

}  // namespace engine
