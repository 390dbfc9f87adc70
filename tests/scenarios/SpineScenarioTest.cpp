// Headless runs of the program on the shipped content with a fresh data folder: the start-up
// reaches the first level, a level started directly goes through the loading scene, and damaged
// save files are kept aside while the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;

using fixtures::ProgramRun;

class SpineScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = fs::temp_directory_path() /
               ("pickfall-spine-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // Runs the program with `args` after the common ones; standard error is the log.
    ProgramRun Pickfall(const std::string& args) const {
        return fixtures::RunPickfall("--headless --data-dir '" + data.string() + "' " + args);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(data / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(data / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path data;
};

// Lines of `log` in order: each must come after the one before.
::testing::AssertionResult InOrder(const std::string& log,
                                   std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "no \"" << line << "\" in order in:\n" << log;
        }
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SpineScenarioTest, AFreshStartLoadsTheSessionAndReachesTheFirstLevel) {
    const ProgramRun run = Pickfall("--frames 10");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(
        InOrder(run.log, {"scene Loading loaded", "GameData is Load...", "scene Level1 loaded"}));
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
}

TEST_F(SpineScenarioTest, ALevelStartedDirectlyGoesThroughTheLoadingScene) {
    const ProgramRun run = Pickfall("--scene Level1 --frames 10");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(InOrder(run.log, {"scene Level1 loaded", "scene Loading loaded",
                                  "GameData is Load...", "scene Level1 loaded"}));
}

TEST_F(SpineScenarioTest, DamagedSaveFilesAreKeptAsideAndTheGameGoesOn) {
    Write("PlayerData.json", R"({"Coins":12.5,"Money":0,"Cry)");
    Write("HighScoresData.json", "");
    const ProgramRun run = Pickfall("--frames 10");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(InOrder(
        run.log, {"warning: save file", "PlayerData.json is damaged", "warning: save file",
                  "HighScoresData.json is damaged", "GameData is Load...", "scene Level1 loaded"}));
    EXPECT_EQ(Read("PlayerData.json.bad"), R"({"Coins":12.5,"Money":0,"Cry)");
    EXPECT_TRUE(fs::exists(data / "HighScoresData.json.bad"));
}

// Whatever lies in the data folder, the game starts, and starts again the next time.
TEST_F(SpineScenarioTest, NoDataFolderContentKeepsTheGameFromStarting) {
    Write("PlayerData.json", std::string(100000, '[') + std::string(100000, ']'));
    ASSERT_EQ(::mkfifo((data / "HighScoresData.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", data / "prefs.json");
    for (int start = 0; start < 2; ++start) {
        const ProgramRun run = Pickfall("--frames 10");
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_NE(run.log.find("scene Level1 loaded"), std::string::npos) << run.log;
    }
    EXPECT_TRUE(fs::exists(data / "PlayerData.json.bad"));
    EXPECT_TRUE(fs::is_fifo(data / "HighScoresData.json.bad"));
    EXPECT_TRUE(fs::is_symlink(data / "prefs.json.bad"));
}

// A level below 1 in the save is no level: the game starts at the first one.
TEST_F(SpineScenarioTest, ANegativeLevelInTheSaveStartsTheFirstLevel) {
    Write("PlayerData.json", R"({"CurrentLevel":-5})");
    const ProgramRun run = Pickfall("--frames 10");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("scene Level1 loaded"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Level-5"), std::string::npos) << run.log;
}

}  // namespace
