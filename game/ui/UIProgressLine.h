// The progress bar of the game window: the level number, and a bar that fills as the blocks and
// items of the field are broken and opened. It counts them every 0.2 seconds while shown and takes
// the first count that finds any as the whole, so show it only once the level's random blocks are
// in place. Each count walks the grid's active objects and keeps no list.
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIProgressLine : public BaseGameEntity {
  public:
    static constexpr float UpdateSeconds = 0.2f;
    static constexpr float FillSeconds = 1;  // how long the bar takes to reach a new count
    // Items under the grid with this tag are not counted.
    static constexpr const char* FinishChestTag = "FinishChest";

    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Image> progressFill;  // a filled image: 0 empty, 1 full
    float maxCellAndItems = 0;  // the blocks and items at the first count that found any
    bool isActive = false;      // keeps the update routine going; never cleared

    // Repeats UpdateProgressLine every `timeInSec` seconds, the first time at once.
    engine::Routine LevelTimer(float timeInSec);
    // Writes the level number and starts the bar toward the share already broken and opened.
    void UpdateProgressLine();
    // The blocks with a kind and the items other than the finish chest, among the active objects
    // of the grid; 0 without a grid.
    int CountCellsAndItems() const;

  protected:
    void OnEnable() override;
};

}  // namespace game
