/*
 * Builds a plane from a point and a normal and solves its equation for rays and points, relying on
 * a unit-length normal.
 */
#include "engine/physics/Plane.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// Below this the ray is taken as parallel to the plane.
constexpr float ParallelEpsilon = 1e-6f;
}  // namespace

Plane::Plane(const Vec3& normal, const Vec3& point)
    : normal(glm::normalize(normal)), distance(-glm::dot(this->normal, point)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    const float toPlane = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(along) < ParallelEpsilon) {
        enter = 0;
        return false;
    }
    // Normal (0, 1, 0), distance 0, origin (0, 5, 0), direction (0, -1, 0): -5 / -1 gives 5.
    enter = toPlane / along;
    return enter > 0;
}

float Plane::GetDistanceToPoint(const Vec3& point) const {
    return glm::dot(normal, point) + distance;
}

}  // namespace engine
