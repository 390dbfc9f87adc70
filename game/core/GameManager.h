// The game manager of a level scene: finds the session data kept alive by the loading scene
// (or sends the session back there), switches the level's interface on, and offers the two scene
// changes of the result windows: replay this level, go on to the next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/LoadingConfig.h"

namespace game {

class GameData;

class GameManager : public engine::Component {
  public:
    static constexpr const char* InterfaceObjectName = "-----UI-----";
    // The game manager of the current scene; set when it is created.
    static inline engine::Ref<GameManager> Instance;

    LoadingConfig* LoadingData = nullptr;  // receives the last played scene
    // The session data, found when created; named game::GameData as the field shares its name.
    game::GameData* GameData = nullptr;

    // Reports the restart and loads the active scene again.
    void OnRestartLevel();
    // Loads the level's override scene, else the next numbered level, else "Level1".
    void OnStartNextLevel();
    // Reads both save files again (without a name generator).
    void OnLoadGameData();
    void OnSaveGameData();

  protected:
    void Awake() override;

  private:
    // The session data of the last holder in the registry; null when there is none.
    static game::GameData* FindSessionData();
    static void ShowInterface();
};

}  // namespace game
