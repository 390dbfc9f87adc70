// The local leaderboard: ten generated opponents and a "Your" row for every level the player
// ended, ranked by coins and saved as HighScoresData.json beside the player's save file.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/HighScoresItem.h"
#include "game/data/SaveHighScoresData.h"
#include "game/data/SavedRecord.h"

namespace engine {
class RandomNameGenerator;
}

namespace game {

class HighScoresData {
  public:
    using NameGenerator = engine::Ref<engine::RandomNameGenerator>;
    static constexpr const char* FileName = "HighScoresData.json";
    // Renumbered rows never go below this place, and the board never holds more rows than this.
    static constexpr int LastPlace = 10000;
    static constexpr const char* PlayerRowName = "Your";
    // The leaderboard file in the current data folder.
    static std::filesystem::path FilePath();

    // Ten opponents named by the generator at places 1 to 10; empty without a generator.
    void Generate(const NameGenerator& generator);
    // Enters a "Your" row with this score at its place; the rows below move down one place. Past
    // LastPlace rows, rows the table view never shows are dropped (logged), the player's earlier
    // rows first.
    void AddScore(int coins);
    // Writes the file atomically; false (logged) when it cannot be written.
    bool Save() const;
    // Reads the file; with no file, no row list in it, or a damaged file (kept aside and
    // reported), generates the opponents instead.
    void Load(const NameGenerator& generator);

    // The rows, in place order after Generate and AddScore.
    std::vector<HighScoresItem> items;

  private:
    // What the last save wrote, so an unchanged save writes nothing.
    mutable SavedRecord<SaveHighScoresData> lastSaved{FileName};
};

}  // namespace game
