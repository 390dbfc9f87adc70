// Collects the colliders a probe shape overlaps (private to engine/physics), each once, filtered
// by their layers; triggers count like any other collider.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(const btCollisionObject& probe, uint32_t layerMask)
        : probe(probe), layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                             int partId0, int index0, const btCollisionObjectWrapper* wrap1,
                             int partId1, int index1) override;

    std::vector<Collider*> found;

  private:
    const btCollisionObject& probe;
    uint32_t layerMask;
};

}  // namespace engine::detail
