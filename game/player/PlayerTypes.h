// Registers the player's components (the player controller, the timed mover, the touch
// dispatcher) with the content types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& registry);

}  // namespace game
