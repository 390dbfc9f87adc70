/*
 * Holds a box's full size and derives its scaled half extents.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    boxSize = size;
    NotifyShapeChanged();
}

ShapeSize BoxCollider::SizeAt(const Vec3& worldScale) const {
    ShapeSize shape;
    // Size 2 at scale -3 gives 3, not -3.
    shape.halfExtents = 0.5f * glm::abs(boxSize * worldScale);
    return shape;
}

}  // namespace engine
