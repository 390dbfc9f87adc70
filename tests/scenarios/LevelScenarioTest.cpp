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

// The coins a new player starts the shipped first level with: its minimum.
int FirstLevelMinimumCoins() {
    const json scene =
        json::parse(ReadFile(fs::path(PICKFALL_SOURCE_DIR) / "content/scenes/Level1.json"));
    for (const json& object : scene["objects"]) {
        if (object["name"] != "Level") continue;
        for (const json& component : object["components"]) {
            if (component["type"] == "LevelController") return component["minMoney"];
        }
    }
    ADD_FAILURE() << "no LevelController in Level1";
    return -1;
}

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
    EXPECT_EQ(player["Coins"], FirstLevelMinimumCoins());  // the tool's coin refunded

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

// The shipped game has two levels: a player whose save stands at the last one comes back to it.
TEST_F(LevelScenarioTest, AStartOnTheLastLevelResumesIt) {
    std::ofstream(root / "data" / "PlayerData.json")
        << R"({"Coins":12,"Money":0,"Crystal":0,"CurrentLevel":2,"ShowTools":[]})";
    const auto run = fixtures::RunPickfall("--headless --data-dir '" + (root / "data").string() +
                                           "' --until LevelInit --frames 100");
    ASSERT_EQ(run.status, 0) << run.log;
    const json player = json::parse(ReadFile(root / "data" / "PlayerData.json"));
    EXPECT_EQ(player["CurrentLevel"], 2) << run.log;
    EXPECT_EQ(player["Coins"], 12);
}

// Closing the game during the fall loses nothing that a loss would have paid back: the next run
// starts with the coins the player had before buying.
TEST_F(LevelScenarioTest, QuittingDuringTheFallKeepsTheCoinsSpentOnTools) {
    std::ofstream(root / "data" / "PlayerData.json")
        << R"({"Coins":103,"Money":0,"Crystal":0,"CurrentLevel":1,"ShowTools":[]})";
    std::ofstream(root / "quit.json") << R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"},
        {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"}, {"frames": 10},
        {"quit": true}])";
    const auto run =
        fixtures::RunPickfall("--headless --data-dir '" + (root / "data").string() +
                              "' --script '" + (root / "quit.json").string() + "' --frames 600");
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(run.log.find("level end"), std::string::npos) << "the level ended before the quit";
    const json player = json::parse(ReadFile(root / "data" / "PlayerData.json"));
    EXPECT_EQ(player["Coins"], 103) << run.log;
}

// Tools bought and left before play take no coins with them: neither a restart from the pause
// panel (the level builds anew without them) nor a close before play.
TEST_F(LevelScenarioTest, ToolsBoughtAndLeftBeforePlayAreRefunded) {
    const struct {
        const char* name;
        const char* leaving;
    } cases[] = {
        {"restart", R"({"key": "Escape"}, {"tap": "ButtonRestart"}, {"wait": "LevelInit"},
                       {"frames": 2}, {"quit": true})"},
        {"close", R"({"frames": 2}, {"quit": true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root / "data" / "PlayerData.json")
            << R"({"Coins":103,"Money":0,"Crystal":0,"CurrentLevel":1,"ShowTools":[]})";
        std::ofstream(root / "leave.json")
            << R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
                  {"tap": "ButtonBuyTool"}, )"
            << c.leaving << "]";
        const auto run = fixtures::RunPickfall("--headless --data-dir '" +
                                               (root / "data").string() + "' --script '" +
                                               (root / "leave.json").string() + "' --frames 600");
        ASSERT_EQ(run.status, 0) << run.log;
        const json player = json::parse(ReadFile(root / "data" / "PlayerData.json"));
        EXPECT_EQ(player["Coins"], 103) << run.log;
    }
}

// The settings panel from the start window: the switches are kept in the preferences for the next
// run, and reset progress does nothing until confirmed; confirmed, it starts a new player at the
// first level, to be guided again, and keeps the analytics registration date and the settings.
TEST_F(LevelScenarioTest, SettingsAreKeptAndResetProgressAsksFirst) {
    const fs::path data = root / "data";
    std::ofstream(data / "PlayerData.json")
        << R"({"Coins":77,"Money":0,"Crystal":0,"CurrentLevel":2,"ShowTools":[]})";
    std::ofstream(data / "prefs.json") << R"({"aa_reg_date": {"string": "2020-01-02T03:04:05Z"}})";
    const auto runScript = [&](const std::string& steps) {
        std::ofstream(root / "settings.json") << steps;
        return fixtures::RunPickfall("--headless --data-dir '" + data.string() + "' --script '" +
                                     (root / "settings.json").string() + "' --frames 200");
    };
    const auto toggled = runScript(R"([{"wait": "LevelInit"}, {"tap": "ButtonSettings"},
        {"tap": "ButtonSettingsSound"}, {"tap": "ButtonSettingsVibration"},
        {"tap": "ButtonSettingsClose"}, {"frames": 2}, {"quit": true}])");
    ASSERT_EQ(toggled.status, 0) << toggled.log;
    json prefs = json::parse(ReadFile(data / "prefs.json"));
    EXPECT_EQ(prefs["settings_sound"]["int"], 0);
    EXPECT_EQ(prefs["settings_vibration"]["int"], 0);
    EXPECT_FALSE(prefs.contains("settings_music") && prefs["settings_music"]["int"] == 0);

    // Asked and cancelled, or asked and left: the save stands.
    const auto asked = runScript(R"([{"wait": "LevelInit"}, {"tap": "ButtonSettings"},
        {"tap": "ButtonResetProgress"}, {"tap": "ButtonResetCancel"},
        {"tap": "ButtonResetProgress"}, {"frames": 2}, {"quit": true}])");
    ASSERT_EQ(asked.status, 0) << asked.log;
    json player = json::parse(ReadFile(data / "PlayerData.json"));
    EXPECT_EQ(player["CurrentLevel"], 2) << asked.log;
    EXPECT_EQ(player["Coins"], 77);

    const auto reset = runScript(R"([{"wait": "LevelInit"}, {"tap": "ButtonSettings"},
        {"tap": "ButtonResetProgress"}, {"tap": "ButtonResetConfirm"}, {"wait": "scene:Level1"},
        {"wait": "LevelInit"}, {"frames": 2}, {"quit": true}])");
    ASSERT_EQ(reset.status, 0) << reset.log;
    player = json::parse(ReadFile(data / "PlayerData.json"));
    EXPECT_EQ(player["CurrentLevel"], 1) << reset.log;
    EXPECT_EQ(player["Coins"], FirstLevelMinimumCoins());  // a new player's coins
    const json scores = json::parse(ReadFile(data / "HighScoresData.json"));
    for (const json& row : scores.begin().value()) {
        if (row["name"] == "Your") EXPECT_EQ(row["coins"], 0) << row;
    }
    prefs = json::parse(ReadFile(data / "prefs.json"));
    EXPECT_EQ(prefs["aa_reg_date"]["string"], "2020-01-02T03:04:05Z");
    EXPECT_EQ(prefs["settings_sound"]["int"], 0);
    // A new player: the first level's guide shows again (the save at level 2 had it done).
    EXPECT_EQ(prefs["guide done"]["int"], 0) << prefs.dump();
}

}  // namespace
