/*
 * Filters ray hits by layer in two stages: needsCollision rejects whole objects by the combined
 * layers of their members, then addSingleResult finds the member that was struck and checks its
 * own layer. Accepted hits gather in `hits` for the caller to read after the cast.
 */
#include "engine/physics/RayHitCollector.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/content/Layers.h"
#include "engine/physics/ColliderProxy.h"

namespace engine::detail {

RayHitCollector::RayHitCollector(uint32_t layerMask, bool isNearestOnly)
    : layerMask(layerMask), isNearestOnly(isNearestOnly) {
    // The GJK cast lands within a hundredth of a millimetre; the default one can stop a
    // centimetre short.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool RayHitCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = WorldObject::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return object && (object->layerBits & layerMask) != 0;
}

btScalar RayHitCollector::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                          bool isNormalInWorldSpace) {
    const WorldObject* object = WorldObject::Of(result.m_collisionObject);
    // Compound children come with their index; plain shapes with none.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* proxy = object ? object->Member(child) : nullptr;
    // An object can pass the first filter yet be struck on a member of an unwanted layer;
    // returning the fraction unchanged leaves the ray at its length, so colliders behind are still
    // found.
    if (!proxy || (Layers::MaskOf(proxy->layer) & layerMask) == 0) return m_closestHitFraction;
    const btVector3 normal =
        isNormalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Shortening the fraction makes Bullet skip farther hits, so the one entry kept ends up the
    // nearest.
    if (isNearestOnly) {
        hits.clear();
        m_closestHitFraction = result.m_hitFraction;
    }
    hits.push_back({proxy->collider, result.m_hitFraction, normal});
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
}

}  // namespace engine::detail
