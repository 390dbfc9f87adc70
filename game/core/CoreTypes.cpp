/*
 * Pairs the text names used by content with component classes and their members. Each registration
 * passes a callback that lists member pointers as fields and member functions as operations.
 * RegisterCoreTypes is the one entry point visible outside, and it calls the two helpers in turn;
 * nothing is stored here, as the results go into the registry passed in.
 */
#include "game/core/CoreTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/BaseGameEntity.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/Loading.h"
#include "game/field/GridController.h"

namespace game {

namespace {

void RegisterSessionTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Loading>("Loading", [](auto& t) {
        // The string is the registered name and the pointer is the C++ member, so renaming the
        // member leaves the registered name as it was until the string is changed too.
        t.Field("DontDestroyGameData", &Loading::DontDestroyGameData)
            .Field("DontDestroyEventManager", &Loading::DontDestroyEventManager)
            .Field("LoadingData", &Loading::LoadingData);
    });
    registry.RegisterComponent<DontDestroyGameData>("DontDestroyGameData", [](auto& t) {
        // Awake copies this pointer into the session data, so it has to be set before Awake runs.
        // GameData is left out because Awake creates it.
        t.Field("DataBase", &DontDestroyGameData::DataBase);
    });
    registry.RegisterComponent<GameManager>("GameManager", [](auto& t) {
        t.Field("LoadingData", &GameManager::LoadingData)
            .Operation("OnRestartLevel", &GameManager::OnRestartLevel)
            .Operation("OnStartNextLevel", &GameManager::OnStartNextLevel)
            .Operation("OnLoadGameData", &GameManager::OnLoadGameData)
            .Operation("OnSaveGameData", &GameManager::OnSaveGameData);
    });
}

// The scene's controllers; the player, interface and camera modules register theirs.
void RegisterControllerTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<BaseGameEntity>(
        "BaseGameEntity", [](auto& t) { t.Field("isEventCheck", &BaseGameEntity::isEventCheck); });
    registry.RegisterComponent<LevelController>("LevelController", [](auto& t) {
        // The word template is required because the generic lambda deduces the type of t; without
        // it the compiler would read the < as less-than.
        t.template Inherit<BaseGameEntity>()
            .Field("currentLevel", &LevelController::currentLevel)
            .Field("priorityNextScene", &LevelController::priorityNextScene)
            .Field("indexTypeTool", &LevelController::indexTypeTool)
            .Field("blockUnlook", &LevelController::blockUnlook)
            .Field("costTool", &LevelController::costTool)
            .Field("minMoney", &LevelController::minMoney)
            .Field("chestMoney", &LevelController::chestMoney)
            .Field("returnCoins", &LevelController::returnCoins)
            .Field("generateCells", &LevelController::generateCells)
            .Field("grid", &LevelController::grid)
            .Operation("OnLevelStart", &LevelController::OnLevelStart)
            .Operation("OnLevelWin", &LevelController::OnLevelWin)
            .Operation("OnLevelFailed", &LevelController::OnLevelFailed);
    });
}

}  // namespace

void RegisterCoreTypes(engine::TypeRegistry& registry) {
    RegisterSessionTypes(registry);
    RegisterControllerTypes(registry);
}

}  // namespace game
