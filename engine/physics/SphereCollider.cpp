/*
 * Scales the sphere's radius by the largest absolute axis scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    sphereRadius = radius;
    NotifyShapeChanged();
}

ShapeSize SphereCollider::SizeAt(const Vec3& worldScale) const {
    ShapeSize shape;
    shape.isSphere = true;
    const float scale =
        std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; absolute values keep mirrored scales from
    // shrinking it.
    shape.radius = std::fabs(sphereRadius) * scale;
    return shape;
}

}  // namespace engine
