// The session's data: the player's progress, the level being played, the leaderboard and the
// designers' configuration root. One per session, owned by the persistent data holder.
#pragma once

#include "game/data/DataBase.h"
#include "game/data/HighScoresData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"

namespace game {

class GameData {
  public:
    // The members below share their types' names, so the types are named with game:: here.
    using NameGenerator = game::HighScoresData::NameGenerator;

    // Reads both save files; a leaderboard that has to be generated takes its names from
    // `generator` (none leaves it empty).
    void Load(const NameGenerator& generator);
    // Writes both save files; true when both were written.
    bool Save();
    // Resets the player and the level, generates a new leaderboard and saves.
    void NewGame(const NameGenerator& generator);
    // As NewGame, with the player starting at `coins` coins.
    void NewCPIGame(const NameGenerator& generator, int coins);

    game::PlayerData PlayerData;
    game::LevelData LevelData;
    game::HighScoresData HighScoresData;
    const game::DataBase* DataBase = nullptr;
};

}  // namespace game
