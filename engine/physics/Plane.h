// An infinite plane (a unit normal and its signed distance from the origin) and where a ray
// meets it; used to drag things across a plane in the world.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

struct Plane {
    Vec3 normal{0, 1, 0};
    // Points p of the plane satisfy dot(normal, p) + distance == 0.
    float distance = 0;

    Plane() = default;
    // The plane through `point` facing `normal` (normalised here).
    Plane(const Vec3& normal, const Vec3& point);

    // How far along the ray (in units of its direction) it meets the plane, in `enter`. False
    // when the ray runs parallel to the plane (enter is 0) or meets it behind its origin (enter is
    // negative).
    bool Raycast(const Ray& ray, float& enter) const;
    float GetDistanceToPoint(const Vec3& point) const;
};

}  // namespace engine
