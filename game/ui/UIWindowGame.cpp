#include "game/ui/UIWindowGame.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace game {

void UIWindowGame::GetAction(std::string_view id, const std::any&, const std::any&) {
    if (id == EventManager::ChangedCoins) UpdateCoinsText();
}

void UIWindowGame::UpdateCoinsText() {
    if (!CheckSceneComplete() || !GM->GameData || !TextCoins) return;
    TextCoins->text = engine::FormatCoins(GM->GameData->PlayerData.GetCoins());
}

}  // namespace game
