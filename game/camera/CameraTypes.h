// Registers the camera components with the content types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Needs the engine's types and BaseGameEntity registered first.
void RegisterCameraTypes(engine::TypeRegistry& registry);

}  // namespace game
