// One measured game, played by the built-in player in this process on content already loaded: a
// level from a new player's save at that level (so it starts with the level's minimum coins), or
// the campaign from a new game through the levels, retrying each lost level as a player would.
// Saves stay in memory, the log is silenced (its errors counted) and nothing is drawn. Meant for
// a process of its own that plays one game and ends: the scenes, the random source and the
// storage are those of this process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class BalanceGame {
  public:
    // How one level ended.
    struct LevelOutcome {
        bool isWon = false;
        bool isCapped = false;  // the frame cap came first; counted as lost
        float purse = 0;        // coins the level paid out (none for a loss)
        int bought = 0;         // tools bought
        int merged = 0;         // merges made
        double seconds = 0;     // game seconds from the press of play to the end
        int errors = 0;         // error lines the game logged
    };
    // How the campaign went.
    struct CampaignOutcome {
        std::vector<int> tries;  // tries of each level from level 1, as far as it got
        int stuckLevel = 0;      // the level it gave up on; 0 once it won its last level
        bool isCapped = false;   // it gave up because a try reached the frame cap
        int errors = 0;
    };

    // The seed of the one campaign a balance run plays, the first seed of its level games.
    static constexpr uint32_t CampaignSeed = 1;
    // Tries of one level before the campaign gives up on it.
    static constexpr int MaxCampaignTries = 100;

    BalanceGame(engine::Engine& engine, float dt, int64_t frameCap);

    // Plays `level` once with the random source seeded with `seed`.
    LevelOutcome PlayLevel(int level, uint32_t seed, bool isMerging);
    // Plays from a new game until `lastLevel` is won, or a level is lost MaxCampaignTries times.
    CampaignOutcome PlayCampaign(int lastLevel, uint32_t seed);

    // The outcomes as one line of text, to pass between processes, and back; empty when the text
    // is not such a line.
    static std::string Encode(const LevelOutcome& outcome);
    static std::string Encode(const CampaignOutcome& outcome);
    static std::optional<LevelOutcome> DecodeLevel(const std::string& text);
    static std::optional<CampaignOutcome> DecodeCampaign(const std::string& text);

  private:
    // Silences the log, empties the in-memory storage and seeds the random source.
    void Prepare(uint32_t seed);

    engine::Engine& engine;
    const float dt;
    const int64_t frameCap;
    int errors = 0;
};

}  // namespace app
