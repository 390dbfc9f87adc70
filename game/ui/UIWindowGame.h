// The game window, shown during play: the player's coins, which change only when the level ends
// (the level's earnings collect in the purse until then).
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UIWindowGame : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextCoins;

    // Rewrites the coins on "ChangedCoins"; ignores every other event.
    void GetAction(std::string_view id, const std::any& obj, const std::any& obj2) override;
    void UpdateCoinsText();

  protected:
    void Awake() override { isEventCheck = true; }
    void Start() override { UpdateCoinsText(); }
};

}  // namespace game
