// Registration of the engine's own component types (colliders, interface widgets, ...) with the
// content types; the game registers its types after these.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
