// Collects Bullet's ray hits (private to engine/physics), filtered by the layers of the colliders
// they name (compound children included): the nearest only, or every one.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

class RayHitCollector : public btCollisionWorld::RayResultCallback {
  public:
    struct Hit {
        Collider* collider;
        float fraction;    // of the cast ray's length
        btVector3 normal;  // in world space
    };

    RayHitCollector(uint32_t layerMask, bool isNearestOnly);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool isNormalInWorldSpace) override;

    std::vector<Hit> hits;

  private:
    uint32_t layerMask;
    bool isNearestOnly;
};

}  // namespace engine::detail
