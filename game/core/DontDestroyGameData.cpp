/*
 * Creates the session data and lends it the configuration root.
 */
#include "game/core/DontDestroyGameData.h"

namespace game {

void DontDestroyGameData::Awake() {
    GameData = std::make_unique<game::GameData>();
    GameData->DataBase = DataBase;
}

}  // namespace game
