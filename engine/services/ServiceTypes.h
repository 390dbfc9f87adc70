// Registration of the platform services' component types with the content types: the random name
// generator.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterServiceTypes(TypeRegistry& registry);

}  // namespace engine
