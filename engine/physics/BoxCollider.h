// A box-shaped collider: its size along the object's local axes, scaled by the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return boxSize; }
    void SetSize(const Vec3& size);

    ShapeSize SizeAt(const Vec3& worldScale) const override;

  private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    Vec3 boxSize{1, 1, 1};
};

}  // namespace engine
