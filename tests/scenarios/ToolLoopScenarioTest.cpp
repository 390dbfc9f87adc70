// The whole loop of a level played headless from a fresh data folder: by scripted input (buy what
// the coins allow, merge the two tools, close the tool-unlocked window, play to the end) and by
// the built-in player, which wins Level1 and plays every level in turn back round to
// Level1. The saved files, the analytics lines and the log tell what happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using fixtures::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> AnalyticsEvents(const fs::path& data) {
    std::vector<std::string> events;
    for (const json& line : fixtures::ReadLines(data / "analytics" / "design_events.jsonl")) {
        events.push_back(line["event"]);
    }
    return events;
}

int Count(const std::string& log, const std::string& text) {
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

class ToolLoopScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("pickfall-loop-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path data() const { return root / "data"; }
    std::string Common() const {
        return "--headless --seed 5 --data-dir '" + data().string() + "' ";
    }
    json Player() const { return json::parse(ReadFile(data() / "PlayerData.json")); }

    fs::path root;
};

TEST_F(ToolLoopScenarioTest, BuyMergeCloseTheUnlockWindowAndPlayToTheEnd) {
    // Seed 5 puts Level1's two tools into slots 3 and 4.
    std::ofstream(root / "script.json") << R"([
        {"wait": "LevelInit"},
        {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
        {"drag": ["Slot3", "Slot4"], "frames": 10},
        {"frames": 20},
        {"tap": "ButtonCloseToolUnlock"},
        {"tap": "ButtonPlay"}])";
    const auto run =
        fixtures::RunPickfall(Common() + "--script '" + (root / "script.json").string() +
                              "' --until LevelWin,LevelFailed");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;

    // Two tools for Level1's two coins (the third press took nothing), and the first level-2
    // tool was announced and recorded.
    const json player = Player();
    EXPECT_EQ(player["ShowTools"], json::array({1}));
    EXPECT_EQ(player["CurrentLevel"], 1);
    const std::vector<std::string> events = AnalyticsEvents(data());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "level_start");
    // The merged tool digs to the finish: the level is won and its purse is all the player has,
    // both coins having gone on the tools.
    const size_t end = run.log.find("level end: ");
    ASSERT_NE(end, std::string::npos) << run.log;
    const std::string line = run.log.substr(end, run.log.find('\n', end) - end);
    EXPECT_TRUE(line.starts_with("level end: won level 1 ")) << line;
    const std::string purse = line.substr(line.find(" purse ") + 7);
    const std::string paid = purse.substr(0, purse.find(' '));
    EXPECT_NE(line.find(" coins " + paid + " "), std::string::npos) << line;
    EXPECT_EQ(events.back(), "level_complete");
    EXPECT_EQ(player["Coins"].get<float>(), std::stof(paid));
}

TEST_F(ToolLoopScenarioTest, TheBuiltInPlayerWinsLevel1) {
    const auto run = fixtures::RunPickfall(Common() + "--autoplay --until LevelWin");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_EQ(Count(run.log, "autoplay: buy -> Slot"), 2) << run.log;  // Level1's two coins
    EXPECT_GE(Count(run.log, "autoplay: merge Slot"), 1) << run.log;
    EXPECT_EQ(Count(run.log, "autoplay: play"), 1) << run.log;
    EXPECT_EQ(Count(run.log, "autoplay: try again"), 0) << run.log;
    EXPECT_GT(Player()["Coins"].get<float>(), 0);
}

TEST_F(ToolLoopScenarioTest, TheBuiltInPlayerPlaysEveryLevelInTurnAndWrapsToLevel1) {
    const auto run = fixtures::RunPickfall(Common() + "--autoplay --frames 40000");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    std::vector<std::string> levels;
    for (const std::string& line : Lines(run.log)) {
        if (line.starts_with("scene Level")) levels.push_back(line);
    }
    const int maxLevels = json::parse(
        ReadFile(fs::path(PICKFALL_SOURCE_DIR) / "content/config/loading.json"))["MaxLevels"];
    std::vector<std::string> round;
    for (int level = 1; level <= maxLevels; ++level) {
        round.push_back("scene Level" + std::to_string(level) + " loaded");
    }
    round.push_back("scene Level1 loaded");
    // Each level once (a lost level would be played again), then Level1 again.
    std::vector<std::string> distinct;
    for (const std::string& level : levels) {
        if (distinct.empty() || distinct.back() != level) distinct.push_back(level);
    }
    ASSERT_GE(distinct.size(), round.size()) << run.log;
    EXPECT_TRUE(std::equal(round.begin(), round.end(), distinct.begin())) << run.log;
}

}  // namespace
