// Base of the collision shapes. A collider with no rigidbody on its object or above it is static
// and follows its transform; under a rigidbody it is part of that body. Its object's layer decides
// what it touches and which queries see it: a rigidbody's colliders read it every step, a static
// collider when it enters the world and whenever its transform changes.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class TypeRegistry;
namespace detail {
struct ColliderProxy;
}

// The dimensions of a collider's shape in world units, at a given world scale.
struct ShapeSize {
    bool isSphere = false;
    Vec3 halfExtents{0, 0, 0};  // boxes
    float radius = 0;           // spheres
    bool operator==(const ShapeSize&) const = default;
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Offset of the shape's centre in the object's local space.
    const Vec3& center() const { return colliderCenter; }
    void SetCenter(const Vec3& center);
    // A trigger reports contacts but never pushes or is pushed.
    bool isTrigger() const { return isColliderTrigger; }
    void SetTrigger(bool isTrigger);
    // The rigidbody this collider belongs to, or null when it is static or not in the world.
    Rigidbody* attachedRigidbody() const;
    // Whether the collider is in the physics world (active, enabled, and a world exists).
    bool isInWorld() const { return proxy != nullptr; }

    // The shape's dimensions when the object has the given world scale.
    virtual ShapeSize SizeAt(const Vec3& worldScale) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the shape's dimensions or centre changed.
    void NotifyShapeChanged();

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    Vec3 colliderCenter{0, 0, 0};
    bool isColliderTrigger = false;
    uint32_t serial;  // identity in contact and ignore tables; never reused
    detail::ColliderProxy* proxy = nullptr;
};

}  // namespace engine
