#include "engine/render/ViewVolume.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float UnitCubeRadius = 0.8661f;  // half the unit cube's diagonal, rounded up
}  // namespace

ViewVolume::ViewVolume(const Mat4& viewProjection) {
    // A point is seen where -w <= x, y, z <= w in clip space: each bound is a plane made of the
    // projection's w row plus or minus another row.
    const Mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = rows[3] + rows[axis];
        planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
}

bool ViewVolume::MayShowSphere(const Vec3& center, float radius) const {
    for (const Vec4& plane : planes) {
        if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
}

bool ViewVolume::MayShowUnitMesh(const Mat4& model) const {
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return MayShowSphere(Vec3(model[3]), UnitCubeRadius * scale);
}

bool ViewVolume::MayShowBox(const Vec3& min, const Vec3& max) const {
    for (const Vec4& plane : planes) {
        // The box's corner farthest along the plane's normal.
        const Vec3 far(plane.x >= 0 ? max.x : min.x, plane.y >= 0 ? max.y : min.y,
                       plane.z >= 0 ? max.z : min.z);
        if (glm::dot(Vec3(plane), far) + plane.w < 0) return false;
    }
    return true;
}

}  // namespace engine
