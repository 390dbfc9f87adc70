/*
 * Registers the game's component and record types by passing one registry through the function of
 * each area, so a new area needs both its include and its call here.
 */
#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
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
