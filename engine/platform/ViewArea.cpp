/*
 * Works out which strip of a surface a frame may fill, and moves surface points into that strip.
 */
#include "engine/platform/ViewArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewArea ViewArea::Fit(PixelSize surface, float maxAspect) {
    ViewArea area;
    area.width = std::max(surface.width, 1);
    area.height = std::max(surface.height, 1);
    if (maxAspect <= 0) return area;
    const int widest = std::max(1, static_cast<int>(std::lround(area.height * maxAspect)));
    if (area.width <= widest) return area;
    // A 1000 x 500 surface with a maxAspect of 1.5 gives a widest of 750 and an x of 125.
    area.x = (area.width - widest) / 2;
    area.width = widest;
    return area;
}

bool ViewArea::IsWhole(PixelSize surface) const {
    return x == 0 && y == 0 && width == surface.width && height == surface.height;
}

Vec2 ViewArea::ToArea(Vec2 surfacePoint) const {
    const Vec2 local = surfacePoint - Vec2(x, y);
    return glm::clamp(local, Vec2(0, 0), Vec2(width, height));
}

}  // namespace engine
