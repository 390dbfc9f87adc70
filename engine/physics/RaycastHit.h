// What a ray cast reports for one collider it meets.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // where the ray enters the collider, in world space
    Vec3 normal{0, 0, 0};  // the collider's surface normal there
    float distance = 0;    // from the ray's origin to `point`
};

}  // namespace engine
