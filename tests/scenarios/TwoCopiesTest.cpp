// Two copies of the game on one data folder: the first holds the folder for its whole run, the
// second says so and stops before it reads or writes anything there, and the first copy's files
// come out whole, with all of its progress. Once the first has ended the folder is free again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int Levels = 3;

class TwoCopiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pickfall-two-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // Levels lost (the one tool bought breaks) and restarted, each end saving both files, then
        // a pause of game frames so that the copy is still running when the second one starts.
        std::string steps = "[";
        for (int level = 0; level < Levels; ++level) {
            steps += R"({"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"},
                        {"wait": "LevelFailed"}, {"tap": "ButtonRestart"}, )";
        }
        steps += R"({"wait": "LevelInit"}, {"frames": 20000}])";
        std::ofstream(root / "script.json") << steps;
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Data() const { return root / "data"; }

    std::string Args() const {
        return "--headless --data-dir '" + Data().string() + "' --script '" +
               (root / "script.json").string() + "' --frames 100000";
    }

    // Starts the first copy in the background, its log going to a file.
    pid_t StartFirst() const {
        const std::string program = std::string(PICKFALL_BIN_DIR) + "/pickfall";
        std::vector<std::string> args = {program,      "--headless",
                                         "--data-dir", Data().string(),
                                         "--script",   (root / "script.json").string(),
                                         "--frames",   "100000"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (root / "first.log").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int failed =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // Waits until the first copy has saved the player's progress once.
    bool WaitForFirstSave() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(Data() / "PlayerData.json")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Data())) {
            if (!entry.is_regular_file()) continue;
            files[entry.path().lexically_relative(Data()).string()] =
                fixtures::ReadFile(entry.path());
        }
        return files;
    }

    Json ReadJson(const std::string& name) const {
        return Json::parse(fixtures::ReadFile(Data() / name), nullptr, false);
    }

    fs::path root;
};

TEST_F(TwoCopiesTest, TheSecondCopyRefusesAndTheFirstKeepsAllItsProgress) {
    const pid_t first = StartFirst();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForFirstSave());
    // Held still, the first copy keeps the folder while the second one starts.
    ::kill(first, SIGSTOP);
    const auto before = Files();
    const fixtures::ProgramRun second = fixtures::RunPickfall(Args());
    const auto during = Files();
    ::kill(first, SIGCONT);
    int status = 0;
    ::waitpid(first, &status, 0);

    EXPECT_EQ(second.status, 3) << second.log;
    EXPECT_NE(second.log.find("error: the game is already running on the data folder " +
                              Data().string() + " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.log;
    EXPECT_EQ(second.log.find("scene Loading loaded"), std::string::npos) << second.log;
    EXPECT_EQ(during, before) << "the second copy changed the folder";

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << fixtures::ReadFile(root / "first.log");
    for (const auto& [name, text] : Files()) {
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name << " was kept aside as damaged";
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left behind";
        if (name.ends_with(".json")) {
            EXPECT_FALSE(Json::parse(text, nullptr, false).is_discarded()) << name << ": " << text;
        }
    }
    EXPECT_EQ(ReadJson("HighScoresData.json")["items"].size(), 10u + Levels);
    EXPECT_EQ(ReadJson("prefs.json")["aa_sessions_count"]["int"], 1) << "one run counted";
    EXPECT_EQ(fixtures::ReadLines(Data() / "analytics/design_events.jsonl").size(), 1u + 3 * Levels)
        << "game_start, then each level's start, failure and restart";

    // The first copy has ended: the folder is free for the next run, which goes on from there.
    const fixtures::ProgramRun next = fixtures::RunPickfall(Args());
    EXPECT_EQ(next.status, 0) << next.log;
    EXPECT_EQ(ReadJson("HighScoresData.json")["items"].size(), 10u + 2 * Levels);
    EXPECT_EQ(ReadJson("prefs.json")["aa_sessions_count"]["int"], 2);
}

}  // namespace
