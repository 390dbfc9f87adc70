#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Collider>("Collider", [](TypeBuilder<Collider>& t) {
        t.Field("center", &Collider::centerOffset).Field("isTrigger", &Collider::isTriggerCollider);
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
            .Field("isKinematic", &Rigidbody::isKinematicBody)
            .Field("isUsingGravity", &Rigidbody::isGravityUsed)
            .Field("isContinuous", &Rigidbody::isContinuousBody)
            .Field("maxAngularVelocity", &Rigidbody::angularLimit)
            .Field("linearFactor", &Rigidbody::linearAxes)
            .Field("angularFactor", &Rigidbody::angularAxes);
    });
}

}  // namespace engine
