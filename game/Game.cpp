/*
 * Gives the program a static way into the game: type registration and the content check are passed
 * on, event ids are compared with EventManager's, and the state of the scene is copied into plain
 * view structs. CurrentLevel reads through the LevelController and GameManager instances, while
 * Slots finds its objects by name in the engine. MayMerge looks at nothing but the two views it is
 * given, so its answer is only as fresh as they are.
 */
#include "game/Game.h"

#include <algorithm>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"
#include "game/core/ContentCheck.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/LoadingConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/CellToolMineController.h"
#include "game/field/ToolMineController.h"
#include "game/player/MergeRule.h"

namespace game {

void Game::RegisterTypes(engine::TypeRegistry& registry) {
    // The qualifier picks the free function from GameTypes; without it the name would find this
    // member, which would call itself without end.
    game::RegisterTypes(registry);
}

bool Game::CheckContent(const engine::ContentDatabase& content, std::vector<std::string>& faults) {
    return ContentCheck::Run(content, faults);
}

bool Game::IsLevelEnd(std::string_view eventId) {
    return eventId == EventManager::LevelWin || eventId == EventManager::LevelFailed;
}

bool Game::IsLevelWin(std::string_view eventId) {
    return eventId == EventManager::LevelWin;
}

bool Game::IsLevelStart(std::string_view eventId) {
    return eventId == EventManager::LevelStart;
}

int Game::LevelCount(const engine::ContentDatabase& content) {
    const std::vector<const LoadingConfig*> configs = content.Records<LoadingConfig>();
    // Only the first LoadingConfig record counts, and a negative MaxLevels becomes 0.
    return configs.empty() ? 0 : std::max(configs.front()->MaxLevels, 0);
}

bool Game::SaveNewPlayerAt(int level) {
    PlayerData player;
    player.NewGamePlayerData();
    player.SetCurrentLevel(level);
    return player.Save();
}

std::optional<Game::LevelView> Game::CurrentLevel() {
    const LevelController* level = LevelController::Instance.Get();
    const GameManager* manager = GameManager::Instance.Get();
    if (!level || !manager || !manager->GameData) return std::nullopt;
    return LevelView{level->currentLevel, manager->GameData->LevelData.GetCoins()};
}

std::vector<Game::SlotView> Game::Slots(engine::Engine& engine) {
    std::vector<SlotView> slots;
    // The count has no upper limit: the first name without an object, or whose object lacks a
    // CellToolMineController, ends it. With Slot1, Slot2 and Slot4 in the scene, two views are
    // returned.
    for (int number = 1;; ++number) {
        SlotView view;
        view.name = "Slot" + std::to_string(number);
        const engine::GameObject* object = engine.Find(view.name);
        const auto* slot = object ? object->GetComponent<CellToolMineController>() : nullptr;
        if (!slot) break;
        view.isMergeActive = slot->isMergeActive;
        if (const ToolMineController* tool = slot->GetCurrentToolMine()) {
            view.tool = engine::IdOf(tool);
            // A tool without a record keeps its id but stays at level 0, which MayMerge refuses.
            if (tool->toolMine) {
                view.family = tool->toolMine->TypeIndex;
                view.level = tool->toolMine->Level;
            }
        }
        slots.push_back(std::move(view));
    }
    return slots;
}

bool Game::MayMerge(const SlotView& from, const SlotView& to) {
    // Two empty slots have equal families and levels (-1 and 0), so the level tests keep them from
    // reaching MergeRule as a pair.
    return from.level > 0 && to.level > 0 && !from.isMergeActive && !to.isMergeActive &&
           MergeRule::AreMergeable(from.family, from.level, to.family, to.level);
}

}  // namespace game
