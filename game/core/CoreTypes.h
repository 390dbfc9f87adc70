// Registers the game-flow components (start-up, data holder, game manager, scene controllers)
// with the content types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry);

}  // namespace game
