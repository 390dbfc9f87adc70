// Registers the interface components (window manager, windows, buttons, displays and utilities)
// with the content types, so scenes and templates can name them and bind button presses to their
// operations.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterUiTypes(engine::TypeRegistry& registry);

}  // namespace game
