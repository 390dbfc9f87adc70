// An axis-aligned rectangle in pixels: x, y of its bottom-left corner, width and height.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // True when the point lies inside or on the edge.
    bool Contains(const Vec2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
