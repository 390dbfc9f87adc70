// The level controller of a level scene: the level's own settings (number, tool family, prices,
// block kinds for random blocks) and, later, the run of the level from start-up to win or loss.
#pragma once

#include <string>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/CellConfig.h"

namespace game {

class LevelController : public BaseGameEntity {
  public:
    // The level controller of the current scene; set when it is created.
    static inline engine::Ref<LevelController> Instance;

    int currentLevel = 0;           // the level's number, stored as the player's current level
    std::string priorityNextScene;  // the scene after this level instead of the numbered one
    int indexTypeTool = 0;          // the tool family bought and merged in this level
    engine::SpriteRef blockUnlook;  // the block kind this level unlocks, shown by the win window
    int costTool = 1;               // price of one tool
    int minMoney = 0;               // the least coins the player has when the level starts
    int chestMoney = 10;            // coins of the finish chest
    float returnCoins = 0;          // coins spent on tools here; paid back on a failure
    std::vector<const CellConfig*> generateCells;  // kinds the grid draws random blocks from

  protected:
    void Awake() override;
};

}  // namespace game
