// Drags a player fumbles, played by the real program headless from a fresh data folder with
// scripted touches: a slot swept down the screen after play, slots released over a button or
// left by a second press, and a tool that starts its fall below the field. None of them may win
// Level1 without mining.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The figures of the program's end-of-level line.
struct LevelEnd {
    std::string outcome;
    int frame = -1;
    float purse = -1;
    std::string line;
};

LevelEnd EndOf(const std::string& log) {
    static const std::regex pattern(
        R"(level end: (\w+) level \d+ frame (\d+) purse ([\d.E+]+) .*)");
    std::smatch match;
    LevelEnd end;
    if (std::regex_search(log, match, pattern)) {
        end = {match[1], std::stoi(match[2]), std::stof(match[3]), match[0]};
    }
    return end;
}

constexpr const char* BuyFive = R"({"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
    {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, )";

class DragScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("pickfall-drag-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // Plays Level1 (of `content`, the shipped one when empty) with the steps after its start,
    // until it is won or lost.
    fixtures::ProgramRun Play(const std::string& steps, const std::string& content = "") {
        std::ofstream(root / "script.json") << R"([{"wait": "LevelInit"}, )" + steps + "]";
        return fixtures::RunPickfall("--headless --seed 1 --data-dir '" + (root / "data").string() +
                                     "' --script '" + (root / "script.json").string() +
                                     "' --until LevelWin,LevelFailed" +
                                     (content.empty() ? "" : " --content '" + content + "'"));
    }
    // The level ended, and not in a win with an empty purse.
    static void ExpectNoWinWithoutMining(const fixtures::ProgramRun& run) {
        ASSERT_EQ(run.status, 0) << run.log;
        const LevelEnd end = EndOf(run.log);
        ASSERT_FALSE(end.line.empty()) << run.log;
        if (end.outcome == "won") {
            EXPECT_GT(end.purse, 0) << end.line;
        }
        EXPECT_EQ(run.log.find("fell past the finish"), std::string::npos) << run.log;
    }

    fs::path root;
};

TEST_F(DragScenarioTest, ASlotSweptDownTheScreenAfterPlayCarriesNoToolAcrossTheFinish) {
    // Slot3 stands at the middle of the row; one move takes the finger near the bottom edge.
    const auto run = Play(std::string(BuyFive) + R"({"tap": "ButtonPlay"},
        {"drag": ["Slot3", [540, 40]], "frames": 1})");
    ExpectNoWinWithoutMining(run);
}

TEST_F(DragScenarioTest, SlotsReleasedOverAButtonGoBackToTheirPlaces) {
    // Both lifts are over the purchase button, and neither buys.
    const auto run = Play(std::string(BuyFive) + R"(
        {"drag": ["Slot1", "ButtonBuyTool"], "frames": 10},
        {"drag": ["Slot2", "ButtonBuyTool"], "frames": 10},
        {"tap": "ButtonPlay"})");
    ExpectNoWinWithoutMining(run);
}

TEST_F(DragScenarioTest, AToolThatStartsItsFallBelowTheFieldBreaksInsteadOfWinning) {
    const fs::path content = root / "content";
    fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path scenePath = content / "scenes" / "Level1.json";
    ordered_json scene = ordered_json::parse(fixtures::ReadFile(scenePath));
    // Slot5 stands below the finish row with a pickaxe in its mount.
    const ordered_json slot = {
        {"name", "Slot5"},
        {"position", {2, -8, 0}},
        {"children",
         {{{"name", "Mount"},
           {"children", {{{"name", "Tool"}, {"template", "tool_pickaxe_1"}}}}}}}};
    bool isPlaced = false;
    for (ordered_json& object : scene["objects"]) {
        if (object["name"] != "Level") continue;
        for (ordered_json& grid : object["children"]) {
            if (grid["name"] != "Grid") continue;
            grid["children"].push_back({{"name", "Slots"}, {"children", {slot}}});
            isPlaced = true;
        }
    }
    ASSERT_TRUE(isPlaced);
    std::ofstream(scenePath) << scene.dump(1);

    const auto run = Play(R"({"tap": "ButtonPlay"})", content.string());
    ExpectNoWinWithoutMining(run);
    EXPECT_EQ(EndOf(run.log).outcome, "failed") << run.log;
}

}  // namespace
