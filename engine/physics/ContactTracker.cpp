/*
 * Turns Bullet's contact points into a list of collider pairs that have just begun to touch. Each
 * scan sorts every point into one of three cases: its pair already began in this scan, was
 * touching before, or is new. Pairs touching before are stamped with the scan number, and at the
 * end those with an older stamp are dropped and the new ones merged in. The key order of seenPairs
 * must hold throughout, because lookups are binary searches.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CollisionFilter.h"

namespace engine::detail {

namespace {
// The velocity saved before the step is used because the solver has already changed the current
// one by the time contacts are read. An object without an owner counts as at rest.
Vec3 VelocityOf(const WorldObject& object) {
    return object.owner ? object.owner->velocityBeforeStep : Vec3(0);
}
}  // namespace

ContactTracker::ContactTracker() {
    seenPairs.reserve(InitialPairs);
    addedPairs.reserve(InitialPairs);
    mergeScratch.reserve(InitialPairs);
    // Resized rather than reserved, so that the entries exist and their point lists can take room
    // too.
    begins.resize(InitialBegins);
    for (ContactBegin& begin : begins) begin.points.reserve(InitialPoints);
}

std::span<const ContactBegin> ContactTracker::CollectBegins(btDispatcher& dispatcher) {
    ++scan;
    beginCount = 0;
    addedPairs.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            AddPoint(manifold, manifold.getContactPoint(p));
        }
    }
    KeepSeenThisScan();
    return {begins.data(), beginCount};
}

void ContactTracker::AddPoint(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    const WorldObject* objectA = WorldObject::Of(manifold.getBody0());
    const WorldObject* objectB = WorldObject::Of(manifold.getBody1());
    if (!objectA || !objectB) return;
    // For a compound the index in the contact point tells which child touched, so one manifold can
    // feed several collider pairs.
    const ColliderProxy* a = objectA->Member(point.m_index0);
    const ColliderProxy* b = objectB->Member(point.m_index1);
    if (!a || !b) return;
    const uint64_t key = PairKey(a->serial, b->serial);
    const Vec3 where = FromBullet(0.5f * (point.m_positionWorldOnA + point.m_positionWorldOnB));
    // The pairs that begin in one step are few: a search of them costs less than a lookup.
    for (size_t i = 0; i < beginCount; ++i) {
        if (begins[i].key != key) continue;
        begins[i].points.push_back(where);
        return;
    }
    // The stamp is renewed whatever the point's distance, so a pair that hovers within the margin
    // stays touching and does not begin again.
    if (Seen* seen = FindSeen(key)) {
        seen->scan = scan;
        return;
    }
    // Points within the contact margin count as touching only once the pair is touching.
    if (point.getDistance() > 0) return;
    addedPairs.push_back({key, scan});
    ContactBegin& begin = NextBegin();
    begin.key = key;
    // Sides a and b follow the manifold's bodies, which the normal depends on: Bullet's
    // m_normalWorldOnB points from B towards A.
    begin.a = a->collider;
    begin.b = b->collider;
    begin.isTrigger = objectA->isTrigger || objectB->isTrigger;
    begin.points.push_back(where);
    begin.normal = FromBullet(point.m_normalWorldOnB);
    begin.velocityA = VelocityOf(*objectA);
    begin.velocityB = VelocityOf(*objectB);
}

ContactTracker::Seen* ContactTracker::FindSeen(uint64_t key) {
    const auto found =
        std::lower_bound(seenPairs.begin(), seenPairs.end(), key,
                         [](const Seen& seen, uint64_t wanted) { return seen.key < wanted; });
    // The search gives the first key not below the wanted one, so it must still be compared:
    // looking for 5 among 2, 4, 9 finds 9.
    return found != seenPairs.end() && found->key == key ? &*found : nullptr;
}

ContactBegin& ContactTracker::NextBegin() {
    // Growing can move the entries, so a reference from an earlier call must not be used after
    // this one.
    if (beginCount == begins.size()) begins.emplace_back();
    ContactBegin& begin = begins[beginCount++];
    // Clearing keeps the list's capacity. The other fields still hold an older contact until
    // AddPoint overwrites them.
    begin.points.clear();
    return begin;
}

// Drops the pairs this scan did not see and takes in those that began, keeping the keys in order.
void ContactTracker::KeepSeenThisScan() {
    // Erasing keeps the remaining keys in order, as the merge below requires. In scan 8, a pair
    // last stamped 7 goes.
    std::erase_if(seenPairs, [this](const Seen& seen) { return seen.scan != scan; });
    if (addedPairs.empty()) return;
    const auto byKey = [](const Seen& x, const Seen& y) { return x.key < y.key; };
    std::sort(addedPairs.begin(), addedPairs.end(), byKey);
    mergeScratch.clear();
    std::merge(seenPairs.begin(), seenPairs.end(), addedPairs.begin(), addedPairs.end(),
               std::back_inserter(mergeScratch), byKey);
    // Swapping hands the old buffer to the scratch list, so both keep their room for the next
    // scan.
    seenPairs.swap(mergeScratch);
}

void ContactTracker::ForgetCollider(uint32_t serial) {
    const auto isOfCollider = [serial](const Seen& seen) {
        return static_cast<uint32_t>(seen.key >> 32) == serial ||
               static_cast<uint32_t>(seen.key) == serial;
    };
    std::erase_if(seenPairs, isOfCollider);
    std::erase_if(addedPairs, isOfCollider);
}

}  // namespace engine::detail
