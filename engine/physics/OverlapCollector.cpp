#include "engine/physics/OverlapCollector.h"

#include <algorithm>

#include "engine/content/Layers.h"
#include "engine/physics/ColliderProxy.h"

namespace engine::detail {

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = WorldObject::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return object && (object->layerBits & layerMask) != 0;
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point,
                                           const btCollisionObjectWrapper* wrap0, int, int,
                                           const btCollisionObjectWrapper* wrap1, int, int) {
    // Points within the contact margin are reported too; only overlaps count.
    if (point.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = wrap0->getCollisionObject() == &probe ? wrap1 : wrap0;
    // The wrapper of a compound child carries the child's own shape, and so its collider.
    const auto* proxy =
        static_cast<const ColliderProxy*>(other->getCollisionShape()->getUserPointer());
    if (!proxy || (Layers::MaskOf(proxy->layer) & layerMask) == 0) return 0;
    if (std::find(found.begin(), found.end(), proxy->collider) == found.end()) {
        found.push_back(proxy->collider);
    }
    return 0;
}

}  // namespace engine::detail
