/*
 * Turns the level's coin amount into a label text, comparing it every frame with the last amount
 * shown.
 */
#include "game/ui/UILevelPurse.h"

#include <string>

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace game {

std::string UILevelPurse::PurseText(float purse) {
    // The negated test gives an empty text for NaN as well as for zero and negative amounts.
    if (!(purse > 0)) return {};
    std::string text(1, '+');
    text += engine::FormatCoins(purse);
    return text;
}

void UILevelPurse::OnEnable() {
    BaseGameEntity::OnEnable();
    // No positive or zero purse equals -1, so the next Update rewrites the label even when the
    // amount has not changed.
    shown = -1;
}

void UILevelPurse::Update() {
    if (!CheckSceneComplete() || !GM->GameData) return;
    const float purse = GM->GameData->LevelData.GetCoins();
    if (purse != shown) Show(purse);
}

void UILevelPurse::Show(float purse) {
    shown = purse;
    if (TextPurse) TextPurse->text = PurseText(purse);
}

}  // namespace game
