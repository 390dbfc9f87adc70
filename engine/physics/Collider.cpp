/*
 * Passes a collider's changes on to the physics world. Enabling adds the collider to the current
 * world and disabling removes it. While proxy is set, a new centre or trigger flag is reported at
 * once; without one the value is only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BodyProxy.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
uint32_t lastSerial = 0;
}  // namespace

// The increment comes first, so serials start at 1.
Collider::Collider() : serial(++lastSerial) {}

Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ForgetCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    colliderCenter = center;
    NotifyShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (isColliderTrigger == isTrigger) return;
    // Stored before the collider is added again, so the new flag is already in force then.
    isColliderTrigger = isTrigger;
    // A trigger and a solid collider live in different kinds of world objects.
    if (proxy) PhysicsWorld::Current()->ReaddCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!proxy || !proxy->object->owner) return nullptr;
    return proxy->object->owner->rigidbody;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (proxy) PhysicsWorld::Current()->RemoveCollider(*this);
}

void Collider::NotifyShapeChanged() {
    if (proxy) PhysicsWorld::Current()->OnColliderShapeChanged(*this);
}

}  // namespace engine
