/*
 * Passes the press to GM, but only once the scene check succeeds.
 */
#include "game/ui/UIButtonNextLevel.h"

#include "game/core/GameManager.h"

namespace game {

void UIButtonNextLevel::NextLevel() {
    if (!CheckSceneComplete()) return;
    GM->OnStartNextLevel();
}

}  // namespace game
