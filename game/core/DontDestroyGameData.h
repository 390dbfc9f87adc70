// The persistent holder of the session data: the loading scene keeps its object alive, and
// level scenes find it through the object registry.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/GameData.h"

namespace game {

class DontDestroyGameData : public engine::Component {
  public:
    // The fields share their types' names, so the types are named with game:: here.
    const game::DataBase* DataBase = nullptr;  // the configuration root
    // Created, with the configuration root, when the holder is created.
    std::unique_ptr<game::GameData> GameData;

  protected:
    void Awake() override;
};

}  // namespace game
