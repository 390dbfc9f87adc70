// Registers the configuration records and the save-file records with the content types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterDataTypes(engine::TypeRegistry& registry);

}  // namespace game
