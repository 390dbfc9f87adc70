// Registration of the rendering types with the content types: the camera, mesh and fog enums, sky
// materials, cameras, mesh renderers and text labels. The text labels' font and alignment enums are
// the interface's, registered before these.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
