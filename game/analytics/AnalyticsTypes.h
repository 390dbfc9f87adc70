// Registers the analytics components with the content types, so scenes can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry);

}  // namespace game
