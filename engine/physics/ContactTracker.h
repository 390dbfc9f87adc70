// Which collider pairs touch (private to engine/physics). After each step it reads Bullet's
// contact manifolds and lists the pairs that began touching: a pair begins when it first has a
// point at or below zero distance, and ends when no manifold holds a point for it any more. Its
// lists keep their room from step to step, so that a step allocates nothing once they have grown.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>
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
    // Takes the room a busy field needs up front, so that play seldom has to grow it.
    ContactTracker();
    // The pairs that began touching in the step just taken, in manifold order; valid until the
    // next call.
    std::span<const ContactBegin> CollectBegins(btDispatcher& dispatcher);
    // Drops a collider's pairs, so that it begins again with whatever it touches when it returns.
    void ForgetCollider(uint32_t serial);
    void Clear() { seenPairs.clear(); }

  private:
    struct Seen {
        uint64_t key;   // the pair's key
        uint64_t scan;  // the scan that last saw it
    };

    void AddPoint(const btPersistentManifold& manifold, const btManifoldPoint& point);
    Seen* FindSeen(uint64_t key);
    ContactBegin& NextBegin();
    void KeepSeenThisScan();

    std::vector<Seen> seenPairs;   // the touching pairs, by key
    std::vector<Seen> addedPairs;  // pairs that began in this scan, merged in at its end
    std::vector<Seen> mergeScratch;
    static constexpr size_t InitialPairs = 128;
    static constexpr size_t InitialBegins = 16;
    static constexpr size_t InitialPoints = 4;  // per begin; a box on a box touches at four

    // This scan's begins are the first beginCount; the rest are kept for their point lists.
    std::vector<ContactBegin> begins;
    size_t beginCount = 0;
    uint64_t scan = 0;
};

}  // namespace engine::detail
