// Which collider pairs touch (private to engine/physics). After each step it reads Bullet's
// contact manifolds and lists the pairs that began touching: a pair begins when it first has a
// point at or below zero distance, and ends when no manifold holds a point for it any more.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

struct ContactBegin {
    Ref<Collider> a;
    Ref<Collider> b;
    bool isTrigger = false;
    std::vector<Vec3> points;
    Vec3 normal{0, 0, 0};  // pointing from b towards a
    Vec3 velocityA{0, 0, 0};
    Vec3 velocityB{0, 0, 0};
    uint64_t key = 0;  // the pair's key
};

class ContactTracker {
  public:
    // Appends the pairs that began touching in the step just taken, in manifold order.
    void CollectBegins(btDispatcher& dispatcher, std::vector<ContactBegin>& begins);
    // Drops a collider's pairs, so that it begins again with whatever it touches when it returns.
    void ForgetCollider(uint32_t serial);
    void Clear() { lastSeen.clear(); }

  private:
    void AddPoint(const btPersistentManifold& manifold, const btManifoldPoint& point,
                  std::vector<ContactBegin>& begins);

    std::unordered_map<uint64_t, uint64_t> lastSeen;  // pair key -> the scan that last saw it
    size_t firstBegin = 0;                            // where this scan's begins start in the list
    uint64_t scan = 0;
};

}  // namespace engine::detail
