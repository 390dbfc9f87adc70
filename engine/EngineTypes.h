// Registration of the engine's own types (interface widgets, cameras, colliders, stand-ins, the
// name generator) with the content types: the one list of every engine folder's registration. The
// game registers its types after these.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
