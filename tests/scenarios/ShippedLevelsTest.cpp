// The shipped levels as a player meets them: every level passes the content check, a built-in
// player starting a new game wins them all in turn, and a newcomer's first merge wins the first
// level whichever slot it lands in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using fixtures::RunPickfall;

constexpr int ShippedLevels = 20;

// A data folder of its own for one run, removed with the object.
class DataDir {
  public:
    explicit DataDir(const std::string& name)
        : dir(fs::temp_directory_path() /
              ("pickfall-levels-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DataDir() { fs::remove_all(dir); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const fs::path& path() const { return dir; }

  private:
    fs::path dir;
};

struct LevelEnd {
    bool isWon = false;
    int level = 0;
};

std::vector<LevelEnd> LevelEnds(const std::string& log) {
    static const std::regex line(R"(level end: (won|failed) level (\d+) )");
    std::vector<LevelEnd> ends;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        ends.push_back({(*it)[1] == "won", std::stoi((*it)[2])});
    }
    return ends;
}

TEST(ShippedLevelsTest, EveryLevelIsCheckedAndTheLevelCountMatchesTheScenes) {
    const auto check = RunPickfall("--check-content");
    EXPECT_EQ(check.status, 0) << check.log;
    const fs::path content = fs::path(PICKFALL_SOURCE_DIR) / "content";
    const auto loading =
        nlohmann::json::parse(fixtures::ReadFile(content / "config" / "loading.json"));
    EXPECT_EQ(loading.at("MaxLevels").get<int>(), ShippedLevels);
    for (int level = 1; level <= ShippedLevels; ++level) {
        EXPECT_TRUE(fs::exists(content / "scenes" / ("Level" + std::to_string(level) + ".json")))
            << level;
    }
    EXPECT_FALSE(
        fs::exists(content / "scenes" / ("Level" + std::to_string(ShippedLevels + 1) + ".json")));
}

// One process plays a new game as a player would, trying a lost level again: it wins the levels
// in order, up to the last, in fewer than 40 tries.
TEST(ShippedLevelsTest, TheBuiltInPlayerWinsEveryLevelInTurnFromANewGame) {
    constexpr int MostTries = 39;
    const DataDir data("campaign");
    const auto run =
        RunPickfall("--headless --seed 5 --autoplay --levels " + std::to_string(MostTries) +
                    " --frames 400000 --data-dir '" + data.path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    const std::vector<LevelEnd> ends = LevelEnds(run.log);
    int nextToWin = 1;
    for (const LevelEnd& end : ends) {
        if (nextToWin > ShippedLevels) break;
        EXPECT_EQ(end.level, nextToWin) << "the player went on without winning a level";
        if (end.isWon) ++nextToWin;
    }
    EXPECT_EQ(nextToWin, ShippedLevels + 1)
        << "won up to level " << nextToWin - 1 << " in " << ends.size() << " tries";
}

// A newcomer buys two tools, drags them together into one slot and plays: each slot wins the
// first level in at least 8 of 10 seeds.
TEST(ShippedLevelsTest, ANewcomersFirstMergeWinsTheFirstLevelInAnySlot) {
    constexpr int Seeds = 10;
    constexpr int LeastWins = 8;
    for (int slot = 1; slot <= 5; ++slot) {
        nlohmann::json script = nlohmann::json::array();
        script.push_back({{"frames", 20}});
        for (int buy = 0; buy < 2; ++buy) {
            script.push_back({{"tap", "ButtonBuyTool"}});
            script.push_back({{"frames", 8}});
        }
        // Each other slot dropped on the chosen one: the first tool moves there, the second
        // merges with it; a slot without a tool is not picked up.
        for (int from = 1; from <= 5; ++from) {
            if (from == slot) continue;
            script.push_back(
                {{"drag", {"Slot" + std::to_string(from), "Slot" + std::to_string(slot)}},
                 {"frames", 10}});
            script.push_back({{"frames", 25}});
        }
        script.push_back({{"frames", 30}});
        script.push_back({{"tap", "ButtonCloseToolUnlock"}});
        script.push_back({{"frames", 10}});
        script.push_back({{"tap", "ButtonPlay"}});
        int wins = 0;
        for (int seed = 1; seed <= Seeds; ++seed) {
            const DataDir data("newcomer");
            const fs::path file = data.path() / "newcomer.json";
            std::ofstream(file) << script.dump();
            const auto run = RunPickfall("--headless --levels 1 --frames 9000 --seed " +
                                         std::to_string(seed) + " --script '" + file.string() +
                                         "' --data-dir '" + data.path().string() + "'");
            ASSERT_EQ(run.status, 0) << run.log;
            // The merge made the first level-2 tool of the game, which the save remembers.
            const auto save =
                nlohmann::json::parse(fixtures::ReadFile(data.path() / "PlayerData.json"));
            EXPECT_EQ(save.at("ShowTools"), nlohmann::json::array({1})) << "seed " << seed;
            const std::vector<LevelEnd> ends = LevelEnds(run.log);
            ASSERT_EQ(ends.size(), 1u) << run.log;
            EXPECT_EQ(ends[0].level, 1);
            if (ends[0].isWon) ++wins;
        }
        EXPECT_GE(wins, LeastWins) << "a level-2 tool in slot " << slot;
    }
}

}  // namespace
