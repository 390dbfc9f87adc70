// The pause in the program: a level paused by the back key during the fall and resumed by it
// ends as the same level played through without the pause, its end only later by the paused
// frames; the autoplayer never pauses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;

class PauseScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pickfall-pause-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The run's log after buying one tool, playing, and then the steps given.
    std::string Play(const std::string& name, const std::string& steps) {
        const fs::path data = root / name;
        fs::create_directories(data);
        std::ofstream(root / (name + ".json"))
            << R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"})" +
                   steps + "]";
        const auto run = fixtures::RunPickfall(
            "--headless --seed 3 --levels 1 --frames 3000 "
            "--data-dir '" +
            data.string() + "' --script '" + (root / (name + ".json")).string() + "'");
        EXPECT_EQ(run.status, 0) << run.log;
        return run.log;
    }

    fs::path root;
};

struct LevelEnd {
    int frame = -1;
    std::string rest;  // the outcome, purse, coins, tools and state hash around the frame
};

LevelEnd ReadLevelEnd(const std::string& log) {
    const std::regex line("level end: (\\w+ level \\d+) frame (\\d+) (purse .*)");
    std::smatch match;
    if (!std::regex_search(log, match, line)) return {};
    return {std::stoi(match[2]), std::string(match[1]) + " " + std::string(match[3])};
}

TEST_F(PauseScenarioTest, APausedFallEndsAsTheUnpausedOneLaterByThePausedFrames) {
    const LevelEnd straight = ReadLevelEnd(Play("straight", R"(, {"frames": 40})"));
    const std::string pausedLog =
        Play("paused", R"(, {"frames": 40}, {"key": "Escape"}, {"frames": 90},
                          {"key": "Escape"})");
    const LevelEnd paused = ReadLevelEnd(pausedLog);
    ASSERT_GE(straight.frame, 0);
    // The pause came during the fall.
    EXPECT_GT(straight.frame, 60);
    EXPECT_NE(pausedLog.find("game paused"), std::string::npos) << pausedLog;
    EXPECT_EQ(paused.rest, straight.rest);
    // Paused from the frame after the first press up to the frame of the second: 91 frames.
    EXPECT_EQ(paused.frame, straight.frame + 91);
}

}  // namespace
