// A sphere-shaped collider; under a non-uniform scale its radius follows the largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius() const { return sphereRadius; }
    void SetRadius(float radius);

    ShapeSize SizeAt(const Vec3& worldScale) const override;

  private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    float sphereRadius = 0.5f;
};

}  // namespace engine
