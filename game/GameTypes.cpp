#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/services/RandomNameGenerator.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/core/CoreTypes.h"
#include "game/data/DataTypes.h"
#include "game/field/FieldTypes.h"
#include "game/fx/FxTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterTypes(engine::TypeRegistry& registry) {
    // The name generator is a platform stand-in the loading scene needs; it registers here until
    // the engine's own type list takes it over.
    engine::RandomNameGenerator::RegisterType(registry);
    RegisterDataTypes(registry);
    RegisterCoreTypes(registry);
    RegisterCameraTypes(registry);
    RegisterFieldTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterUiTypes(registry);
    RegisterAnalyticsTypes(registry);
    RegisterFxTypes(registry);
}

}  // namespace game
