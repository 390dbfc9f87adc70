// The level controller of a level scene: the level's own settings (number, tool family, prices,
// block kinds for random blocks) and the run of the level from start-up through play to a win or
// a loss, with the payout, the leaderboard row, the reports and the saves that end it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLabel.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/CellConfig.h"
#include "game/data/ToolMineConfig.h"
#include "game/data/VFXConfig.h"

namespace game {

class GameData;
class GridController;
class ToolMineController;

class LevelController : public BaseGameEntity {
  public:
    // The level controller of the current scene; set when it is created.
    static inline engine::Ref<LevelController> Instance;
    static constexpr int FrameRate = 30;
    static constexpr float FailureCheckSeconds = 1;
    static constexpr float WinDelaySeconds = 2;
    // Instances of each effect and reward texts built before play, so that the first ones in play
    // are woken rather than built; more are built in play when more show at once.
    static constexpr size_t WarmEffects = 3;
    static constexpr size_t WarmTexts = 4;

    int currentLevel = 0;           // the level's number, stored as the player's current level
    std::string priorityNextScene;  // the scene after this level instead of the numbered one
    int indexTypeTool = 0;          // the tool family bought and merged in this level
    engine::SpriteRef blockUnlook;  // the block kind this level unlocks, shown by the win window
    int costTool = 1;               // price of one tool
    int minMoney = 0;               // the least coins the player has when the level starts
    int chestMoney = 10;            // coins of the finish chest
    float returnCoins = 0;          // coins spent on tools here; paid back on a failure
    std::vector<const CellConfig*> generateCells;  // kinds the grid draws random blocks from
    engine::Ref<GridController> grid;

    // Starts play: shows the joystick, activates the player, saves and starts the failure check.
    void OnLevelStart();
    // Starts the win: hides the tools and shows the finish at once, pays out two seconds later.
    void OnLevelWin();
    // Ends the level as lost: refunds the tool purchases and forfeits the purse.
    void OnLevelFailed();
    // A new level-1 tool of this level's family, unparented; null when the family has none.
    ToolMineController* SpawnNewToolMine();
    // The first tool record of this level's family at `level`; null (logged) when there is none.
    const ToolMineConfig* GetTollMine(int level);
    // The effect `effect` of the configuration's effect record at a world position, with the
    // template's own rotation, under this object; nothing when the record or template is missing.
    void SpawnEffect(engine::TemplateRef VFXConfig::*effect, const engine::Vec3& position);
    // A "+money" text at the world position `pos` that rises 3 units in a second and hides; an
    // idle text of the pool is reused before another is woken from the engine's pool or made.
    void SpawnText(const engine::Vec3& pos, int money);
    // Every reward text made in this level, in creation order; idle while its object is off.
    const std::vector<engine::Ref<engine::TextLabel>>& PoolText() const { return poolText; }

    // True while play runs: from the start of the failure check until the win or the loss.
    bool IsActive() const { return isActive; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine OnLevelInit();
    engine::Routine LevelTimer(float timeInSec);
    engine::Routine WaitLevelWin();
    // Loses the level once no tool is left and no creeper that was set off is still pending.
    void CheckLevelEnd();
    bool IsAnythingStillInPlay() const;
    // The binding and the session data; false when the level cannot reach them.
    bool IsSceneReady();
    game::GameData& Session() const;
    // Hides the joystick and deactivates the player: the end of every outcome.
    void StopPlayerInput();
    // One log line at the end of a level: the outcome, the frame, the purse, the coins, the tools
    // left and a hash of the field, so that two runs can be compared frame for frame.
    void LogLevelEnd(std::string_view outcome) const;
    // A hash of the blocks, items and tools, counting on the way the tools that are still whole.
    uint64_t FieldStateHash(size_t& toolsLeft) const;
    // Builds the level's effects and reward texts ahead of play, switched off, for their first
    // spawns to wake.
    void WarmPools();

    // The first reward text whose object is off, or null.
    engine::TextLabel* FindIdleText() const;

    bool isActive = false;
    std::vector<engine::Ref<engine::TextLabel>> poolText;
};

}  // namespace game
