// The win window: the coins earned in the level and, when the level unlocks one, the new block
// kind.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIWindowWin : public BaseGameEntity {
  public:
    // The sprite that stands for the level's background rather than a block: shown without the
    // new-block label.
    static constexpr const char* BackgroundSpriteName = "grass_bg";

    engine::Ref<engine::Text> TextLevelCoins;
    engine::Ref<engine::Image> blockUnlockImage;
    engine::Ref<engine::Text> TextNewBlock;  // its wording is set in the scene

    // Writes the level purse (paid in by the win, not emptied) into TextLevelCoins.
    void ChangePlayerLevelCoinsCount();
    // Shows the level's unlocked block, with the new-block label unless it is the background.
    void ChangeBlockSprite();

  protected:
    void OnEnable() override;
};

}  // namespace game
