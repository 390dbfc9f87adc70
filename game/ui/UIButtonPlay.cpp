#include "game/ui/UIButtonPlay.h"

#include "game/core/LevelController.h"
#include "game/ui/UIManager.h"

namespace game {

void UIButtonPlay::OnPlay() {
    if (!CheckSceneComplete()) return;
    Level->OnLevelStart();
    UI->OnShowUIWindowGame(true);
    UI->OnShowUIWindowStart(false);
}

}  // namespace game
