#include "game/ui/UIWindowStart.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"

namespace game {

void UIWindowStart::GetAction(std::string_view id, const std::any&, const std::any&) {
    if (id == EventManager::LevelInit || id == EventManager::ChangedCoins) RefreshWindow();
}

void UIWindowStart::RefreshWindow() {
    if (!CheckSceneComplete()) return;
    UpdateLevelText();
    UpdateCoinsText();
    RefreshUpgradeButtons();
}

void UIWindowStart::UpdateLevelText() {
    if (!CheckSceneComplete() || !TextLevel) return;
    TextLevel->text = "LEVEL " + engine::FormatInt(Level->currentLevel);
}

void UIWindowStart::UpdateCoinsText() {
    if (!CheckSceneComplete() || !GM->GameData || !TextCoinsCount) return;
    TextCoinsCount->text = engine::FormatCoins(GM->GameData->PlayerData.GetCoins());
}

void UIWindowStart::RefreshUpgradeButtons() {
    CheckSceneComplete();
}

}  // namespace game
