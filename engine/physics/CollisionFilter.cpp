/*
 * Decides which colliders may touch, at two levels. The broadphase test judges whole world objects
 * by owner, layers and body kind, while MayTouch judges two single colliders by the layer matrix
 * and the ignored pairs. Compound children reach MayTouch through Bullet's global hooks, which
 * find the filter through installedFilter, so one filter may live at a time.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cassert>

namespace engine::detail {

namespace {
// Bullet asks about compound children through global hooks; they reach the one live filter.
CollisionFilter* installedFilter = nullptr;

// Guards both the array index and the shift: shifting a 32-bit value by a negative count or by 32
// is undefined.
bool IsLayer(int layer) {
    return layer >= 0 && layer < CollisionFilter::LayerCount;
}
}  // namespace

CollisionFilter::CollisionFilter() {
    assert(!installedFilter && "one collision filter at a time");
    installedFilter = this;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
    ResetLayers();
}

CollisionFilter::~CollisionFilter() {
    installedFilter = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

void CollisionFilter::ResetLayers() {
    collideMasks.fill(~0u);
}

// Both rows are written so that the matrix stays symmetric. For example, (3, 5, false) clears bit
// 5 in row 3 and bit 3 in row 5. A layer out of range changes nothing.
void CollisionFilter::SetLayersCollide(int a, int b, bool collide) {
    if (!IsLayer(a) || !IsLayer(b)) return;
    if (collide) {
        collideMasks[a] |= 1u << b;
        collideMasks[b] |= 1u << a;
    } else {
        collideMasks[a] &= ~(1u << b);
        collideMasks[b] &= ~(1u << a);
    }
}

bool CollisionFilter::LayersCollide(int a, int b) const {
    return IsLayer(a) && IsLayer(b) && (collideMasks[a] & (1u << b)) != 0;
}

uint32_t CollisionFilter::CollideMask(int layer) const {
    return IsLayer(layer) ? collideMasks[layer] : 0;
}

void CollisionFilter::SetIgnored(uint32_t serialA, uint32_t serialB, bool isIgnored) {
    if (isIgnored) {
        ignoredPairs.insert(PairKey(serialA, serialB));
    } else {
        ignoredPairs.erase(PairKey(serialA, serialB));
    }
}

bool CollisionFilter::IsIgnored(uint32_t serialA, uint32_t serialB) const {
    // The empty test spares the hash lookup when no pair is ignored.
    return !ignoredPairs.empty() && ignoredPairs.count(PairKey(serialA, serialB)) != 0;
}

void CollisionFilter::ForgetCollider(uint32_t serial) {
    // PairKey puts the smaller serial in the high half: serials 7 and 3 give 3 high and 7 low. The
    // serial can therefore be in either half, and the whole set has to be searched.
    std::erase_if(ignoredPairs, [serial](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == serial || static_cast<uint32_t>(key) == serial;
    });
}

bool CollisionFilter::MayTouch(const ColliderProxy& a, const ColliderProxy& b) const {
    return LayersCollide(a.layer, b.layer) && !IsIgnored(a.serial, b.serial);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    const auto* a = WorldObject::Of(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const auto* b = WorldObject::Of(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    // Colliders of one body never touch each other. The null test keeps two objects without an
    // owner from passing for one body.
    if (a->owner && a->owner == b->owner) return false;
    if ((a->layerBits & b->collideBits) == 0) return false;
    // Bodies that cannot move each other only matter when a trigger is to notice them.
    const bool hasDynamic = a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic;
    const bool hasTrigger = a->isTrigger || b->isTrigger;
    const bool isStaticPair = a->kind == BodyKind::Static && b->kind == BodyKind::Static;
    // A static trigger and a static solid are turned away here, while a static trigger still meets
    // a body that is neither static nor dynamic.
    return hasDynamic || (hasTrigger && !isStaticPair);
}

bool CollisionFilter::ChildPairCallback(const btCollisionShape* shape0,
                                        const btCollisionShape* shape1) {
    const auto* a = static_cast<const ColliderProxy*>(shape0->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(shape1->getUserPointer());
    // A shape that carries no collider is let through, leaving the pair to Bullet.
    if (!installedFilter || !a || !b) return true;
    return installedFilter->MayTouch(*a, *b);
}

}  // namespace engine::detail
