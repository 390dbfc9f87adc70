// The progress bar of the game window: the level number, and a bar that fills as the blocks and
// items of the field are broken and opened. It counts them every 0.2 seconds while shown and takes
// the first count that finds any as the whole, so show it only once the level's random blocks are
// in place. The blocks and items are listed once per grid (and again after the grid builds new
// blocks); each count then only checks which of them are still there. The lists are made with
// room for a large field, so listing at the start of play allocates nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CellController;
class GridController;
class ItemController;

class UIProgressLine : public BaseGameEntity {
  public:
    static constexpr float UpdateSeconds = 0.2f;
    static constexpr float FillSeconds = 1;  // how long the bar takes to reach a new count
    // Items under the grid with this tag are not counted.
    static constexpr const char* FinishChestTag = "FinishChest";
    // Room in the lists as made: the shipped fields have up to 66 blocks and 9 items.
    static constexpr size_t ReservedCells = 256;
    static constexpr size_t ReservedItems = 64;

    UIProgressLine();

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

  private:
    // Lists every block and item under the grid, the inactive ones too, unless the lists are
    // already those of this grid as it stands.
    void ListCellsAndItems(const GridController& grid) const;

    mutable engine::Ref<GridController> listedGrid;
    mutable int listedVersion = -1;
    mutable std::vector<engine::Ref<CellController>> listedCells;
    mutable std::vector<engine::Ref<ItemController>> listedItems;
};

}  // namespace game
