/*
 * Has UI show the settings, or does nothing without a complete scene.
 */
#include "game/ui/UIButtonSettings.h"

#include "game/ui/UIManager.h"

namespace game {

void UIButtonSettings::OnOpenSettings() {
    if (CheckSceneComplete()) UI->ShowSettings();
}

}  // namespace game
