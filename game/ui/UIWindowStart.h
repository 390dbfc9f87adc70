// The start window: the level number and the player's coins while tools are bought and merged
// before play. Its texts follow "LevelInit" and "ChangedCoins" while it is shown.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UIButtonBye;

class UIWindowStart : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextCoinsCount;
    // Purchase buttons of the window; nothing refreshes them yet.
    engine::Ref<UIButtonBye> buttonBye1;
    engine::Ref<UIButtonBye> buttonBye2;
    engine::Ref<UIButtonBye> buttonBye3;

    // Refreshes the window on "LevelInit" and "ChangedCoins"; ignores every other event.
    void GetAction(std::string_view id, const std::any& obj, const std::any& obj2) override;
    // Writes the level and coin texts and refreshes the purchase buttons.
    void RefreshWindow();
    void UpdateLevelText();
    void UpdateCoinsText();
    // Only checks the scene binding: the purchase buttons have nothing to show yet.
    void RefreshUpgradeButtons();

  protected:
    void Awake() override { isEventCheck = true; }
};

}  // namespace game
