// Which pairs may touch (private to engine/physics): the layer collision matrix, the collider
// pairs told to ignore each other, and the rules by body kind. Bullet asks it when objects start
// to overlap, before each narrow-phase test and for each child of a compound.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <unordered_set>

#include "engine/physics/ColliderProxy.h"

namespace engine::detail {

class CollisionFilter : public btOverlapFilterCallback {
  public:
    static constexpr int LayerCount = 32;

    CollisionFilter();
    ~CollisionFilter() override;
    CollisionFilter(const CollisionFilter&) = delete;
    CollisionFilter& operator=(const CollisionFilter&) = delete;

    // Every layer collides with every other again.
    void ResetLayers();
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that colliders on `layer` collide with; none for a layer outside 0..31.
    uint32_t CollideMask(int layer) const;

    void SetIgnored(uint32_t serialA, uint32_t serialB, bool isIgnored);
    bool IsIgnored(uint32_t serialA, uint32_t serialB) const;
    void ForgetCollider(uint32_t serial);

    // Whether two colliders may touch: their layers collide and they do not ignore each other.
    bool MayTouch(const ColliderProxy& a, const ColliderProxy& b) const;
    // Whether two world objects may ever touch (owner, layers and kinds).
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

  private:
    static bool ChildPairCallback(const btCollisionShape* shape0, const btCollisionShape* shape1);

    std::array<uint32_t, LayerCount> collideMasks;
    std::unordered_set<uint64_t> ignoredPairs;
};

// The key of an unordered pair of collider serials.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

}  // namespace engine::detail
