// The failed window: the level purse, shown each time the window opens. A failure empties the
// purse before showing it, so it normally reads 0.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UIWindowFailed : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextLevelCoins;

    // Writes the level purse into TextLevelCoins.
    void ChangePlayerLevelCoinsCount();

  protected:
    void OnEnable() override;
};

}  // namespace game
