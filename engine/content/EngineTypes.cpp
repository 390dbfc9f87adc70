#include "engine/content/EngineTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/input/InteractionTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    // Each engine module that has component types content can name registers them here; the
    // interaction types refer to the render types, so they come after them.
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterInteractionTypes(registry);
}

}  // namespace engine
