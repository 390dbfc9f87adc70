// A body the physics moves. Dynamic bodies fall and collide and write their pose back to the
// transform; kinematic bodies follow their transform and push dynamic ones. The colliders on the
// object and below it (down to another rigidbody) form the body's shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class TypeRegistry;
namespace detail {
struct BodyProxy;
}

class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    bool isKinematic() const { return isBodyKinematic; }
    // May switch at any time; a body made dynamic starts from rest unless a velocity was set.
    void SetKinematic(bool isKinematic);
    bool isUsingGravity() const { return isBodyUsingGravity; }
    void SetUsingGravity(bool isUsingGravity);
    // Continuous collision: a fast body is swept along its step, so it cannot pass through a thin
    // collider between two steps. Costs a sweep test per step while the body moves fast.
    bool isContinuous() const { return isBodyContinuous; }
    void SetContinuous(bool isContinuous);
    // Per world axis, how much of the solver's linear and angular change the body takes: 0 locks
    // the axis (a body that stays in a plane: linear (1, 1, 0), angular (0, 0, 1)), 1 frees it.
    const Vec3& linearFactor() const { return bodyLinearFactor; }
    void SetLinearFactor(const Vec3& factor);
    const Vec3& angularFactor() const { return bodyAngularFactor; }
    void SetAngularFactor(const Vec3& factor);
    // The fastest the body may turn, radians per second (7 by default, as physics engines for
    // games usually cap it, so a spinning body never flings what it touches); 0 or less: no cap.
    float maxAngularVelocity() const { return bodyMaxAngularVelocity; }
    void SetMaxAngularVelocity(float limit);
    // The angular velocity held within maxAngularVelocity.
    Vec3 ClampedSpin(const Vec3& angularVelocity) const;
    float mass() const { return bodyMass; }
    // Mass in kilograms; must be positive.
    void SetMass(float mass);

    // Linear velocity in world space, metres per second.
    Vec3 velocity() const;
    // Replaces the velocity (and wakes the body); on a kinematic body it is kept for later.
    void SetVelocity(const Vec3& velocity);
    // Angular velocity about world axes, radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    // Adds `change` (radians per second about the body's own axes) to the angular velocity at
    // once, whatever the body's mass and inertia.
    void AddRelativeTorque(const Vec3& change);
    // Whether the physics let the body rest (it wakes when touched, moved or given a velocity).
    bool isSleeping() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    float bodyMass = 1;
    bool isBodyKinematic = false;
    bool isBodyUsingGravity = true;
    bool isBodyContinuous = false;
    float bodyMaxAngularVelocity = 7;
    Vec3 bodyLinearFactor{1, 1, 1};
    Vec3 bodyAngularFactor{1, 1, 1};
    // The velocities while the body is out of the world or kinematic.
    Vec3 linearVelocity{0, 0, 0};
    Vec3 spin{0, 0, 0};
    detail::BodyProxy* proxy = nullptr;
};

}  // namespace engine
