/*
 * Runs the start-up in one pass: finds the session data, fills it from one of three sources, marks
 * the lasting objects and hands over to the first scene. Analytics and the scene choice both read
 * the player's levels, so they come after the data is prepared. Without a data holder the pass
 * ends at once, and no scene is loaded.
 */
#include "game/core/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RandomNameGenerator.h"
#include "game/analytics/AppAnalytics.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/GameData.h"
#include "game/core/ObjectExtension.h"
#include "game/core/SceneFlow.h"

namespace game {

void Loading::Start() {
    GameData* gameData = FindGameData();
    if (!gameData) return;
    // A scene without a start-up record behaves as a new record would.
    const LoadingConfig defaults;
    const LoadingConfig& config = LoadingData ? *LoadingData : defaults;

    PrepareGameData(*gameData, config);
    // Done before the load is requested, so that the holder is already marked to outlive this
    // scene.
    KeepSessionObjects();
    const PlayerData& player = gameData->PlayerData;
    AppAnalytics::Init(player.GetCurrentLevel(), player.GetLastFinishedLevel());
    // With no switch set and MaxLevels at 10, a current level of 4 starts "Level4", while 0 or 11
    // starts "Level1".
    engine::Engine::Get().scenes().LoadScene(
        SceneFlow::StartScene(config, player.GetCurrentLevel()));
}

GameData* Loading::FindGameData() const {
    const auto* holder = DontDestroyGameData
                             ? DontDestroyGameData->GetComponent<game::DontDestroyGameData>()
                             : nullptr;
    // Catches an unset object, an object without the holder component and a holder without data
    // alike.
    if (!holder || !holder->GameData) {
        engine::Log::Error(gameObject().name() +
                           ": Loading needs DontDestroyGameData set to the object of the data "
                           "holder; the session cannot start");
        return nullptr;
    }
    return holder->GameData.get();
}

void Loading::PrepareGameData(GameData& gameData, const LoadingConfig& config) {
    const GameData::NameGenerator generator(GetComponent<engine::RandomNameGenerator>());
    // The reset switch is tested first, so it wins when both switches are on; setCPICoins counts
    // only in the second branch.
    if (config.isResetProgress) {
        gameData.NewGame(generator);
    } else if (config.isCPIVideo) {
        gameData.NewCPIGame(generator, config.setCPICoins);
    } else {
        gameData.Load(generator);
    }
}

void Loading::KeepSessionObjects() {
    engine::Engine& engine = engine::Engine::Get();
    engine.DontDestroyOnLoad(DontDestroyGameData.Get());
    engine.DontDestroyOnLoad(DontDestroyEventManager.Get());
    // Level scenes find the session data through this registration.
    ObjectExtension::DontDestroyOnLoad(DontDestroyGameData.Get());
}

}  // namespace game
