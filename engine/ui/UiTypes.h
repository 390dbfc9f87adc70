// Registration of the interface's types with the content types: the image and text enums, canvases
// and their scalers, rect transforms, images, texts, the event system and buttons.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
