// An upgrade button with a table of upgrades. What it upgrades is not decided yet: it has its
// labels, and pressing or refreshing it changes nothing.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIButtonUpgrade : public BaseGameEntity {
  public:
    engine::Ref<engine::GameObject> upgradeTable;
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::Text> textLevel;

    // Does nothing until the button has something to upgrade.
    void OnByeUpgrade() {}
    // Does nothing: the labels keep what the scene gives them.
    void RefreshButton() {}
    // Does nothing: the labels keep what the scene gives them.
    void UpdateTexts() {}
};

}  // namespace game
