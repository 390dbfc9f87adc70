// The space a camera sees, as the six planes of its view-projection, for dropping what lies wholly
// outside it before it reaches the GPU.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class ViewVolume {
  public:
    explicit ViewVolume(const Mat4& viewProjection);

    // False only when a sphere lies wholly outside.
    bool MayShowSphere(const Vec3& center, float radius) const;
    // False only when a built-in mesh (within the unit cube about its origin) placed by `model`
    // lies wholly outside; the test takes the mesh's bounding sphere.
    bool MayShowUnitMesh(const Mat4& model) const;
    // False only when the box between two corners lies wholly outside.
    bool MayShowBox(const Vec3& min, const Vec3& max) const;

  private:
    Vec4 planes[6];  // inside where dot(plane, (point, 1)) >= 0; xyz of unit length
};

}  // namespace engine
