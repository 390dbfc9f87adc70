// Registration of the rendering and interface-visual types (cameras, mesh renderers, text labels,
// sky materials, canvases, rect transforms, images, texts) with the content types.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
