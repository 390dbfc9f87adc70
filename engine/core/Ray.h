// A half-line in world space: an origin and a unit direction, as screen-point rays and physics ray
// casts use it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    // The point `distance` units along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
