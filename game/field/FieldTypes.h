// Registers the mining field's components (grid, slots, blocks, tools, items, finish) with the
// content types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFieldTypes(engine::TypeRegistry& registry);

}  // namespace game
