// Bullet's collision dispatcher with the collider-pair filter applied before every narrow-phase
// test (private to engine/physics), so that ignoring a pair takes effect, and ends, at once.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/CollisionFilter.h"

namespace engine::detail {

class FilteringDispatcher : public btCollisionDispatcher {
  public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const CollisionFilter& filter)
        : btCollisionDispatcher(configuration), filter(filter) {}

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

  private:
    const CollisionFilter& filter;
};

}  // namespace engine::detail
