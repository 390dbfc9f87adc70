// A run asked to stop by a signal (a terminal's Ctrl-C, a logout, a service manager's stop) ends
// through the normal quit: the play time is saved, the buffered analytics events are written and
// the exit status is 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "fixtures/DataFiles.h"
#include "fixtures/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::ProgramProcess;

struct SignalCase {
    int signal;
    const char* name;
};

class SignalTest : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pickfall-signal-" + std::string(GetParam().name) +
                                              "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(SignalTest, EndsAHeadlessRunThroughTheNormalQuit) {
    const fs::path data = folder / "data";
    ProgramProcess run({"--headless", "--frames", "100000000", "--data-dir", data.string()},
                       folder / "log.txt");
    ASSERT_TRUE(run.isStarted());
    // The level's start saves the player's file; by then the tracker runs its play-time clock.
    ASSERT_TRUE(run.WaitFor([&] { return fs::exists(data / "PlayerData.json"); }, 20s))
        << run.Log();
    std::this_thread::sleep_for(300ms);
    ASSERT_FALSE(fs::exists(data / "analytics" / "buffered_events.jsonl"));

    run.Signal(GetParam().signal);
    const auto status = run.WaitForExit(10s);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << fixtures::DescribeStatus(status) << "\n"
        << run.Log();
    EXPECT_NE(run.Log().find(std::string("quitting on ") + GetParam().name), std::string::npos)
        << run.Log();

    const auto prefs = nlohmann::json::parse(fixtures::ReadFile(data / "prefs.json"));
    EXPECT_GE(prefs["aa_playtime_seconds"]["float"].get<double>(), 0.3) << prefs.dump();
    const auto events = fixtures::ReadLines(data / "analytics" / "buffered_events.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["event"], "game_start");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"},
                                           SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
