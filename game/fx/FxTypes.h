// Registers the ambient animation components: the looping motions and the effect auto-disable.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFxTypes(engine::TypeRegistry& registry);

}  // namespace game
