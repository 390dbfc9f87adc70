/*
 * Holds a rigidbody's settings and velocities and passes changes on while `proxy` ties it to the
 * physics world. A dynamic body in the world has its live velocity in Bullet; otherwise the fields
 * linearVelocity and spin answer, and getters and setters choose by the same test. Changed
 * settings go through PhysicsWorld::OnRigidbodyChanged, while velocities are written straight to
 * the Bullet body.
 */
#include "engine/physics/Rigidbody.h"

#include <cassert>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBullet;
using detail::ToBullet;

void Rigidbody::SetKinematic(bool isKinematic) {
    // Repeating the current value must change nothing: a second SetKinematic(true) would otherwise
    // wipe a velocity stored for later.
    if (isBodyKinematic == isKinematic) return;
    isBodyKinematic = isKinematic;
    // A body that stops following its transform starts from rest unless told otherwise.
    if (isKinematic) {
        linearVelocity = Vec3(0);
        spin = Vec3(0);
    }
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

void Rigidbody::SetUsingGravity(bool isUsingGravity) {
    if (isBodyUsingGravity == isUsingGravity) return;
    isBodyUsingGravity = isUsingGravity;
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

void Rigidbody::SetContinuous(bool isContinuous) {
    if (isBodyContinuous == isContinuous) return;
    isBodyContinuous = isContinuous;
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

void Rigidbody::SetLinearFactor(const Vec3& factor) {
    if (bodyLinearFactor == factor) return;
    bodyLinearFactor = factor;
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

void Rigidbody::SetAngularFactor(const Vec3& factor) {
    if (bodyAngularFactor == factor) return;
    bodyAngularFactor = factor;
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    assert(mass > 0 && "a rigidbody's mass must be positive");
    bodyMass = mass;
    if (proxy) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    if (proxy && !isBodyKinematic) return FromBullet(proxy->solid.body->getLinearVelocity());
    return linearVelocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    linearVelocity = velocity;
    if (!proxy || isBodyKinematic) return;
    proxy->solid.body->setLinearVelocity(ToBullet(velocity));
    // Setting a velocity alone does not wake a Bullet body.
    proxy->solid.body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (proxy && !isBodyKinematic) return FromBullet(proxy->solid.body->getAngularVelocity());
    return spin;
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    bodyMaxAngularVelocity = limit;
    // Setting the current spin again applies a lowered limit at once; on a dynamic body in the
    // world it also wakes the body.
    SetAngularVelocity(angularVelocity());
}

Vec3 Rigidbody::ClampedSpin(const Vec3& angularVelocity) const {
    const float speed = glm::length(angularVelocity);
    if (bodyMaxAngularVelocity <= 0 || speed <= bodyMaxAngularVelocity) return angularVelocity;
    // Scaling the whole vector keeps the axis of turning: at speed 14 with a limit of 7 the factor
    // is 0.5. The speed exceeds a positive limit here, so the divisor is never zero.
    return angularVelocity * (bodyMaxAngularVelocity / speed);
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    spin = ClampedSpin(angularVelocity);
    if (!proxy || isBodyKinematic) return;
    proxy->solid.body->setAngularVelocity(ToBullet(spin));
    proxy->solid.body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& change) {
    // The rotation takes the change from the body's axes to world axes, in which angularVelocity()
    // is given; the sum is then held to the limit.
    SetAngularVelocity(angularVelocity() + transform().rotation() * change);
}

bool Rigidbody::isSleeping() const {
    return proxy && !isBodyKinematic && !proxy->solid.body->isActive();
}

Rigidbody::~Rigidbody() {
    // Current() is used without a null check, so a set proxy must imply that a world exists.
    if (proxy) PhysicsWorld::Current()->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    // With no world yet, proxy stays null and the setters fill only the fields; a world made later
    // takes in bodies that are already active.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (proxy) PhysicsWorld::Current()->RemoveRigidbody(*this);
}

}  // namespace engine
