#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/ServiceTypes.h"
#include "engine/standins/StandinTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    // Each engine folder whose types content can name has a *Types.cpp; they come in the layer
    // order of engine/layers.txt, as a type may hold an enum or inherit a type of a lower folder
    // (the text labels of render use the font enums of ui).
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterStandinTypes(registry);
    RegisterServiceTypes(registry);
}

}  // namespace engine
