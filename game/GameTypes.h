// Registers every game component and record type with the engine's type registry, so that content
// can name them. Called once at start-up, before the content loads.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace game
