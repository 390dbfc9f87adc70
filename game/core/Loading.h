// The start-up of the loading scene: prepares the session data (new game or saved one), keeps
// the data holder alive, starts analytics and loads the scene chosen by the start-up switches.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/LoadingConfig.h"

namespace game {

class GameData;

class Loading : public engine::Component {
  public:
    // The data holder's object; as it shares the holder type's name, the type is written
    // game::DontDestroyGameData in this class.
    engine::Ref<engine::GameObject> DontDestroyGameData;
    engine::Ref<engine::GameObject> DontDestroyEventManager;  // kept alive for the whole session
    LoadingConfig* LoadingData = nullptr;

  protected:
    void Start() override;

  private:
    // The holder's session data, or null (logged) when the scene lacks it.
    GameData* FindGameData() const;
    void PrepareGameData(GameData& gameData, const LoadingConfig& config);
    void KeepSessionObjects();
};

}  // namespace game
