// Levels played to their end by the real program, headless, on a copy of the game's content whose
// Level1 holds tools placed in its slots (and, for some cases, a field of its own): a strong tool
// digs to the finish, a weak one breaks and the level is lost, a creeper set off by a tool blows
// a way through, and the same run twice ends in the same state.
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
using nlohmann::json;
using nlohmann::ordered_json;

class FieldScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("pickfall-field-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", root / "content",
                 fs::copy_options::recursive);
        scenePath = root / "content" / "scenes" / "Level1.json";
        scene = ordered_json::parse(fixtures::ReadFile(scenePath));
        SetLevelField("minMoney", 5);  // the player starts the fixture level with five coins
    }
    void TearDown() override { fs::remove_all(root); }

    // The entry of the scene that overrides the shared object `name` under `object`; added when
    // the scene has none yet.
    ordered_json& Child(ordered_json& object, const std::string& name) {
        for (ordered_json& child : object["children"]) {
            if (child["name"] == name) return child;
        }
        object["children"].push_back({{"name", name}});
        return object["children"].back();
    }
    ordered_json& Level() {
        for (ordered_json& object : scene["objects"]) {
            if (object["name"] == "Level") return object;
        }
        ADD_FAILURE() << "no Level object";
        return scene;
    }
    ordered_json& Grid() { return Child(Level(), "Grid"); }
    // Puts a pickaxe of `level` into slot `slot` (1 to 5) of the shared level.
    void PlaceTool(int slot, int level) {
        ordered_json& slots = Child(Grid(), "Slots");
        ordered_json& mount = Child(Child(slots, "Slot" + std::to_string(slot)), "Mount");
        mount["children"] = ordered_json::array(
            {{{"name", "Tool"}, {"template", "tool_pickaxe_" + std::to_string(level)}}});
    }
    // Replaces the block rows of the field, each between two walls.
    void SetRows(const std::vector<std::string>& rows) {
        ordered_json& field = Child(Grid(), "Field")["field"];
        ordered_json lines = ordered_json::array();
        for (const std::string& row : rows) lines.push_back("W" + row + "W");
        field["rows"] = lines;
    }
    void SetLevelField(const std::string& field, const json& value) {
        for (ordered_json& component : Level()["components"]) {
            if (component["type"] == "LevelController") component[field] = value;
        }
    }

    // Plays Level1 from a fresh data folder, pressing play, until `until`.
    fixtures::ProgramRun Play(const std::string& until, const std::string& extraSteps = "",
                              const std::string& data = "data",
                              const std::string& beforePlay = "") {
        std::ofstream(scenePath) << scene.dump(1);
        fs::remove_all(root / data);
        fs::create_directories(root / data);
        std::ofstream(root / "script.json") << R"([{"wait": "LevelInit"}, )" + beforePlay +
                                                   R"({"tap": "ButtonPlay"}, {"wait": ")" + until +
                                                   "\"}" + extraSteps + "]";
        return fixtures::RunPickfall("--headless --content '" + (root / "content").string() +
                                     "' --data-dir '" + (root / data).string() + "' --script '" +
                                     (root / "script.json").string() + "' --frames 3000");
    }
    json Player(const std::string& data = "data") {
        return json::parse(fixtures::ReadFile(root / data / "PlayerData.json"));
    }
    // The figures of the program's end-of-level line.
    struct LevelEnd {
        std::string outcome;
        int frame = -1;
        float purse = -1;
        float coins = -1;
        std::string line;
    };
    static LevelEnd EndOf(const std::string& log) {
        static const std::regex pattern(
            R"(level end: (\w+) level \d+ frame (\d+) purse ([\d.E+]+) coins ([\d.E+]+) .*)");
        std::smatch match;
        LevelEnd end;
        if (std::regex_search(log, match, pattern)) {
            end = {match[1], std::stoi(match[2]), std::stof(match[3]), std::stof(match[4]),
                   match[0]};
        }
        return end;
    }

    fs::path root;
    fs::path scenePath;
    ordered_json scene;
};

TEST_F(FieldScenarioTest, AStrongToolDigsToTheFinishAndTheWinIsPaidReportedAndSaved) {
    PlaceTool(3, 5);
    const auto run = Play("LevelWin", R"(, {"tap": "ButtonNextLevel"}, {"wait": "scene:Level2"},
                                         {"frames": 3})");
    ASSERT_EQ(run.status, 0) << run.log;
    const LevelEnd end = EndOf(run.log);
    EXPECT_EQ(end.outcome, "won") << run.log;
    EXPECT_GT(end.purse, 0);
    EXPECT_EQ(end.coins, 5 + end.purse);  // the purse paid into Level1's five coins
    const json player = Player();
    EXPECT_EQ(player["Coins"], 5 + end.purse);
    EXPECT_EQ(player["CurrentLevel"], 2);
    bool isReported = false;
    for (const json& line :
         fixtures::ReadLines(root / "data" / "analytics" / "design_events.jsonl")) {
        isReported = isReported || line["event"] == "level_complete";
    }
    EXPECT_TRUE(isReported);
}

TEST_F(FieldScenarioTest, WeakToolsBreakAndTheLevelIsLostWithTheToolsRefunded) {
    SetRows({"IIIII", "IIIII", "IIIII", "FFFFF"});
    const auto run = Play("LevelFailed", "", "data",
                          R"({"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
                             {"tap": "ButtonBuyTool"}, )");
    ASSERT_EQ(run.status, 0) << run.log;
    const LevelEnd end = EndOf(run.log);
    EXPECT_EQ(end.outcome, "failed") << run.log;
    EXPECT_EQ(end.purse, 0);  // forfeited
    // Not the failure of an empty row at the first one-second check: the tools did dig.
    EXPECT_GT(end.frame, 75);
    EXPECT_EQ(Player()["Coins"], 5);  // the three coins spent on tools came back
    bool isReported = false;
    for (const json& line :
         fixtures::ReadLines(root / "data" / "analytics" / "design_events.jsonl")) {
        isReported = isReported || line["event"] == "level_fail";
    }
    EXPECT_TRUE(isReported);
}

// The tool lands on the creeper and opens it; a second later the blast breaks the five iron
// blocks around it, which the tool could never break, and the tool falls to the finish.
TEST_F(FieldScenarioTest, ACreeperSetOffByAToolBlowsAWayThroughTheBlocksAroundIt) {
    PlaceTool(3, 1);
    SetRows({"IIxII", "IIIII", "FFFFF"});
    const auto run = Play("LevelWin");
    ASSERT_EQ(run.status, 0) << run.log;
    const LevelEnd end = EndOf(run.log);
    EXPECT_EQ(end.outcome, "won") << run.log;
    EXPECT_EQ(end.purse, 2 + 5 * 8);  // the creeper's own coins and five iron blocks
}

TEST_F(FieldScenarioTest, TheSameRunTwiceEndsInTheSameState) {
    PlaceTool(1, 3);
    PlaceTool(2, 1);
    PlaceTool(4, 2);
    const auto first = Play("LevelWin", "", "first");
    const auto second = Play("LevelWin", "", "second");
    ASSERT_EQ(first.status, 0) << first.log;
    const std::string line = EndOf(first.log).line;
    ASSERT_FALSE(line.empty()) << first.log;
    EXPECT_EQ(EndOf(second.log).line, line);
}

}  // namespace
