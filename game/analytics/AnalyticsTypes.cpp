/*
 * Makes the analytics tracker creatable from content by name, with no fields for content to set.
 */
#include "game/analytics/AnalyticsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/analytics/AppAnalytics.h"

namespace game {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<AppAnalytics>("AppAnalytics");
}

}  // namespace game
