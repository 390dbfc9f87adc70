/*
 * Adds the collider-pair filter to Bullet's own narrow-phase check, which is asked first and can
 * refuse a pair by itself.
 */
#include "engine/physics/FilteringDispatcher.h"

namespace engine::detail {

bool FilteringDispatcher::needsCollision(const btCollisionObject* body0,
                                         const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    const WorldObject* a = WorldObject::Of(body0);
    const WorldObject* b = WorldObject::Of(body1);
    if (!a || !b) return true;
    // Compounds are filtered child by child (CollisionFilter's child hook).
    if (a->compound || b->compound) return true;
    // With compounds ruled out, each object is represented by its first member.
    return filter.MayTouch(*a->members[0], *b->members[0]);
}

}  // namespace engine::detail
