/*
 * Links a level scene to the session data when it wakes, then uses that link for scene changes,
 * loading and saving. Awake sets the pointer once, and the next-level, load and save calls do
 * nothing while it is null. Restarting needs no session data.
 */
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/analytics/AppAnalytics.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/core/SceneFlow.h"

namespace game {

void GameManager::Awake() {
    Instance = this;
    GameData = FindSessionData();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    const std::string& sceneName = scenes.activeSceneName();
    // Leaving out the loading scene keeps its own name from being recorded as the last scene
    // played.
    if (LoadingData && sceneName != SceneFlow::LoadingScene) LoadingData->LastPlayScene = sceneName;
    // A level started without the loading scene goes through it first, then comes back.
    if (!GameData) scenes.LoadScene(SceneFlow::LoadingScene);
    ShowInterface();
}

game::GameData* GameManager::FindSessionData() {
    game::GameData* found = nullptr;
    for (const engine::Ref<engine::GameObject>& object : ObjectExtension::GetSavedObjects()) {
        if (!object) continue;
        if (const auto* holder = object->GetComponent<DontDestroyGameData>()) {
            // There is no break, so with two holders the later one wins. The holder keeps
            // ownership, and this pointer is valid only while that holder lives.
            found = holder->GameData.get();
        }
    }
    return found;
}

void GameManager::ShowInterface() {
    for (engine::Canvas* canvas : engine::Engine::Get().FindObjectsOfType<engine::Canvas>(true)) {
        if (canvas->gameObject().name() == InterfaceObjectName)
            canvas->gameObject().SetActive(true);
    }
}

void GameManager::OnRestartLevel() {
    const LevelController* level = LevelController::Instance.Get();
    // Without a level controller the restart is reported as level 0.
    AppAnalytics::TrackLevelRestart(level ? level->currentLevel : 0);
    StopAllRoutines();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    scenes.LoadScene(scenes.activeSceneName());
}

void GameManager::OnStartNextLevel() {
    if (!GameData) return;  // the scene is already on its way back to the loading scene
    const int level = GameData->PlayerData.GetCurrentLevel();
    const std::string& priority = GameData->LevelData.PriorityNextScene;
    StopAllRoutines();
    // Declared as a local because config may refer to it until the load call below; it supplies
    // MaxLevels when the configuration root or its loading record is null.
    const LoadingConfig defaults;
    const DataBase* dataBase = GameData->DataBase;
    const LoadingConfig& config =
        dataBase && dataBase->LoadingData ? *dataBase->LoadingData : defaults;
    engine::Engine::Get().scenes().LoadScene(
        SceneFlow::NextScene(priority, level, config.MaxLevels));
}

void GameManager::OnLoadGameData() {
    if (!GameData) return;
    GameData->Load({});
    engine::Log::Info("GameData is Load");
}

void GameManager::OnSaveGameData() {
    if (!GameData) return;
    GameData->Save();
    engine::Log::Info("GameData is Save");
}

}  // namespace game
