#include "game/ui/UIWindowWin.h"

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"

namespace game {

void UIWindowWin::OnEnable() {
    BaseGameEntity::OnEnable();
    ChangePlayerLevelCoinsCount();
    ChangeBlockSprite();
}

void UIWindowWin::ChangePlayerLevelCoinsCount() {
    if (!CheckSceneComplete() || !GM->GameData || !TextLevelCoins) return;
    TextLevelCoins->text = engine::FormatCoins(GM->GameData->LevelData.GetCoins());
}

void UIWindowWin::ChangeBlockSprite() {
    if (!CheckSceneComplete() || !blockUnlockImage || !TextNewBlock) return;
    const engine::SpriteRef block = Level->blockUnlook;
    if (!block) {
        TextNewBlock->gameObject().SetActive(false);
        blockUnlockImage->gameObject().SetActive(false);
        return;
    }
    const bool isBackground = block->name == BackgroundSpriteName;
    blockUnlockImage->sprite = block;
    blockUnlockImage->gameObject().SetActive(true);
    TextNewBlock->gameObject().SetActive(!isBackground);
}

}  // namespace game
