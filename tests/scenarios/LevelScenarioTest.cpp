// A level played headless from a fresh data folder with scripted input: it initialises, the play
// button does nothing while no slot holds a tool, then starts the level with the one tool bought,
// which breaks, and the level is lost. The saved files and the analytics lines show how it ended.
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
using fixtures::ReadLines;

class LevelScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pickfall-level-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        std::ofstream(root / "script.json")
            << R"([{"wait": "LevelInit"}, {"tap": "ButtonPlay"}, {"frames": 45},
                  {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"}, {"wait": "LevelFailed"},
                  {"frames": 5}])";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(LevelScenarioTest, PlayWaitsForAToolAndALostLevelRefundsItAndSavesTheResult) {
    const auto run =
        fixtures::RunPickfall("--headless --data-dir '" + (root / "data").string() +
                              "' --script '" + (root / "script.json").string() + "' --frames 600");
    // The script played to its end: the purchase button was still there after the first press.
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;

    const json player = json::parse(ReadFile(root / "data" / "PlayerData.json"));
    EXPECT_EQ(player["CurrentLevel"], 1);
    EXPECT_EQ(player["Coins"], 5);  // Level1's minimum coins, the tool's coin refunded

    const json scores = json::parse(ReadFile(root / "data" / "HighScoresData.json"));
    ASSERT_TRUE(scores.is_object());
    int yourRows = 0, otherRows = 0;
    for (const json& row : scores.begin().value()) {
        (row["name"] == "Your" ? yourRows : otherRows) += 1;
    }
    EXPECT_EQ(otherRows, 10);
    EXPECT_EQ(yourRows, 1);

    std::vector<std::string> events;
    json failure;
    for (const json& line : ReadLines(root / "data" / "analytics" / "design_events.jsonl")) {
        events.push_back(line["event"]);
        if (line["event"] == "level_fail") failure = line["params"];
    }
    // The press with empty slots started nothing.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_fail"), 1);
    ASSERT_TRUE(failure.is_object()) << "no level_fail line";
    EXPECT_EQ(failure["reason"], "failed reason");
}

}  // namespace
