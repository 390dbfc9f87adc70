/*
 * Applies each load, save or reset to the parts of the session together, ending both kinds of new
 * game with a save.
 */
#include "game/core/GameData.h"

#include "engine/core/Log.h"

namespace game {

void GameData::Load(const NameGenerator& generator) {
    PlayerData.Load();
    HighScoresData.Load(generator);
    engine::Log::Info("GameData is Load...");
}

bool GameData::Save() {
    const bool isPlayerSaved = PlayerData.Save();
    // Both saves run before either result is tested, so a failed player save does not keep the
    // leaderboard from being written.
    const bool isBoardSaved = HighScoresData.Save();
    // The files' own errors are logged by the writes; only a full save is reported as done.
    if (!isPlayerSaved || !isBoardSaved) {
        engine::Log::Warning("GameData is not saved completely");
        return false;
    }
    engine::Log::Info("GameData is Save...");
    return true;
}

void GameData::NewGame(const NameGenerator& generator) {
    PlayerData.NewGamePlayerData();
    LevelData.NewGameLevelData();
    HighScoresData.Generate(generator);
    Save();
}

void GameData::NewCPIGame(const NameGenerator& generator, int coins) {
    PlayerData.NewGamePlayerData();
    LevelData.NewGameLevelData();
    // Must follow the player's reset and precede Save, so that the file holds these coins.
    PlayerData.SetCoins(static_cast<float>(coins));
    HighScoresData.Generate(generator);
    Save();
}

}  // namespace game
