// Registration of the physics component types (colliders and rigidbodies) with the content types,
// so that templates and scenes can carry them.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
