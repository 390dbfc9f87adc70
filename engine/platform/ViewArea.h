// Where a game drawn at no more than a given width-over-height draws on its surface: the whole
// surface when that is narrow enough, else a centred strip of the full height, the bars beside it
// left black. Sizes are in pixels, the origin at the surface's bottom-left corner.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Window.h"

namespace engine {

struct ViewArea {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    // The area for a surface of `surface` pixels; a `maxAspect` of 0 or less allows any shape.
    // Never smaller than one pixel each way.
    static ViewArea Fit(PixelSize surface, float maxAspect);
    // True when the area covers all of a surface of `surface` pixels.
    bool IsWhole(PixelSize surface) const;
    // A surface point as a point of the area (its own bottom-left origin), held inside the area.
    Vec2 ToArea(Vec2 surfacePoint) const;

    bool operator==(const ViewArea&) const = default;
};

}  // namespace engine
