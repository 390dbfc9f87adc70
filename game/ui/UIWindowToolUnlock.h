// The tool-unlocked window: announces the first tool of a kind the player has made by merging,
// with its level and icon, in place of the start window until it is closed.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct ToolMineConfig;

class UIWindowToolUnlock : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> tierText;
    engine::Ref<engine::Image> imageTool;

    // Writes "TIER <tier> " and "TOOL UNLOCKED" on the next line.
    void ChangeToolTierText(const std::string& tier);
    // Shows the tool's icon, turned as its configuration asks; keeps the old one when null.
    void ChangeToolUnlockSprite(const ToolMineConfig* toolMine);
    // Closes this window and shows the start window again; bound to the close button.
    void OnClosedThisWindow();
};

}  // namespace game
