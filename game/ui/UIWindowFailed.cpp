/*
 * Writes the level's coins into the failed window each time it is enabled.
 */
#include "game/ui/UIWindowFailed.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace game {

void UIWindowFailed::OnEnable() {
    BaseGameEntity::OnEnable();
    ChangePlayerLevelCoinsCount();
}

void UIWindowFailed::ChangePlayerLevelCoinsCount() {
    // The scene check must come first because GM is dereferenced right after it.
    if (!CheckSceneComplete() || !GM->GameData || !TextLevelCoins) return;
    TextLevelCoins->text = engine::FormatCoins(GM->GameData->LevelData.GetCoins());
}

}  // namespace game
