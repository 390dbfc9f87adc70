// The level's grid: turns placeholder blocks into random blocks at level start, lists the tool
// slots and the free ones, and at the win hides the remaining tools and shows the finish
// decorations.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"
#include "game/field/CellToolMineController.h"

namespace game {

class CellController;

class GridController : public BaseGameEntity {
  public:
    // Every slot under the grid, in hierarchy order; built when the grid first becomes active.
    std::vector<engine::Ref<CellToolMineController>> listCellToolMines;
    // Shown at the win; when the level lists none, the objects its field lays out under the
    // finish row, found when the grid starts.
    std::vector<engine::Ref<engine::GameObject>> finishShowObject;

    // Replaces each placeholder block by a block of a kind drawn from the level's list.
    void GenerateRandomCells();
    // The slots without a living tool, in list order.
    std::vector<CellToolMineController*> GetCellsToolFree() const;
    // Deactivates every tool still held by a slot; the slots keep their references.
    void DestroyAllToolsMine();
    // Activates the finish decorations in list order.
    void ShowFinishObject();
    // Grows each time the grid puts new blocks in place, so lists of its blocks taken earlier
    // are known to be stale.
    int fieldVersion() const { return builtBlocks; }

  protected:
    void Start() override;

  private:
    int builtBlocks = 0;
    // Whether replacing every placeholder by the largest of the kinds stays within the objects
    // one level may build; logs why not.
    bool IsWithinObjectBound(const std::vector<CellController*>& blocks,
                             const std::vector<const CellConfig*>& kinds) const;
    // Puts a block of a drawn kind where the placeholder is and destroys the placeholder.
    void ReplacePlaceholder(engine::GameObject& placeholder, const CellConfig& kind);
};

}  // namespace game
