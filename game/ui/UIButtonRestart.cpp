/*
 * Passes the press to GM; without a complete scene it does nothing.
 */
#include "game/ui/UIButtonRestart.h"

#include "game/core/GameManager.h"

namespace game {

void UIButtonRestart::OnRestartLevel() {
    if (!CheckSceneComplete()) return;
    GM->OnRestartLevel();
}

}  // namespace game
