/*
 * Describes the physics components to the type registry, tying each field name to the data member
 * that holds its value. The box and sphere take the base collider's fields through Inherit and add
 * their own dimension.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Collider>("Collider", [](TypeBuilder<Collider>& t) {
        // These are pointers to data members, so a value written through them does not pass
        // through SetCenter or SetTrigger and the world is not notified. The members are private,
        // which is why Collider names this function a friend.
        t.Field("center", &Collider::colliderCenter)
            .Field("isTrigger", &Collider::isColliderTrigger);
    });
    registry.RegisterComponent<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Inherit<Collider>().Field("size", &BoxCollider::boxSize);
    });
    registry.RegisterComponent<SphereCollider>(
        "SphereCollider", [](TypeBuilder<SphereCollider>& t) {
            t.Inherit<Collider>().Field("radius", &SphereCollider::sphereRadius);
        });
    registry.RegisterComponent<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::bodyMass)
            .Field("isKinematic", &Rigidbody::isBodyKinematic)
            .Field("isUsingGravity", &Rigidbody::isBodyUsingGravity)
            .Field("isContinuous", &Rigidbody::isBodyContinuous)
            .Field("maxAngularVelocity", &Rigidbody::bodyMaxAngularVelocity)
            .Field("linearFactor", &Rigidbody::bodyLinearFactor)
            .Field("angularFactor", &Rigidbody::bodyAngularFactor);
    });
}

}  // namespace engine
