#include "engine/physics/ContactTracker.h"

#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CollisionFilter.h"

namespace engine::detail {

namespace {
Vec3 VelocityOf(const WorldObject& object) {
    return object.owner ? object.owner->velocityBeforeStep : Vec3(0);
}
}  // namespace

void ContactTracker::CollectBegins(btDispatcher& dispatcher, std::vector<ContactBegin>& begins) {
    ++scan;
    firstBegin = begins.size();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            AddPoint(manifold, manifold.getContactPoint(p), begins);
        }
    }
    std::erase_if(lastSeen, [this](const auto& entry) { return entry.second != scan; });
}

void ContactTracker::AddPoint(const btPersistentManifold& manifold, const btManifoldPoint& point,
                              std::vector<ContactBegin>& begins) {
    const WorldObject* objectA = WorldObject::Of(manifold.getBody0());
    const WorldObject* objectB = WorldObject::Of(manifold.getBody1());
    if (!objectA || !objectB) return;
    const ColliderProxy* a = objectA->Member(point.m_index0);
    const ColliderProxy* b = objectB->Member(point.m_index1);
    if (!a || !b) return;
    const uint64_t key = PairKey(a->serial, b->serial);
    const Vec3 where = FromBullet(0.5f * (point.m_positionWorldOnA + point.m_positionWorldOnB));
    // The pairs that begin in one step are few: a search of them costs less than a map.
    for (size_t i = firstBegin; i < begins.size(); ++i) {
        if (begins[i].key != key) continue;
        begins[i].points.push_back(where);
        return;
    }
    auto seen = lastSeen.find(key);
    if (seen != lastSeen.end()) {
        seen->second = scan;
        return;
    }
    // Points within the contact margin count as touching only once the pair is touching.
    if (point.getDistance() > 0) return;
    lastSeen.emplace(key, scan);
    ContactBegin& begin = begins.emplace_back();
    begin.key = key;
    begin.a = a->collider;
    begin.b = b->collider;
    begin.isTrigger = objectA->isTrigger || objectB->isTrigger;
    begin.points.push_back(where);
    begin.normal = FromBullet(point.m_normalWorldOnB);
    begin.velocityA = VelocityOf(*objectA);
    begin.velocityB = VelocityOf(*objectB);
}

void ContactTracker::ForgetCollider(uint32_t serial) {
    std::erase_if(lastSeen, [serial](const auto& entry) {
        const uint64_t key = entry.first;
        return static_cast<uint32_t>(key >> 32) == serial || static_cast<uint32_t>(key) == serial;
    });
}

}  // namespace engine::detail
