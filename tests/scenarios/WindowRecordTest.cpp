// --record in a real window on a private X server: mouse clicks and a drag at the window's own,
// uneven frame times, written as a script that a headless replay plays to the same level end.
// Needs Xvfb and xdotool (Debian packages xvfb, xdotool); skipped without them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/ProgramProcess.h"
#include "fixtures/RunPickfall.h"
#include "fixtures/ShellCommands.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::FirstLine;
using fixtures::HasTool;
using fixtures::ProgramProcess;

std::string LevelEnd(const std::string& log) {
    std::smatch match;
    return std::regex_search(log, match, std::regex("level end: [^\n]*")) ? match.str() : "";
}

class WindowRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!HasTool(tool)) GTEST_SKIP() << "needs " << tool << " (packages xvfb xdotool)";
        }
        folder = fs::temp_directory_path() / ("pickfall-window-record-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int n = 700 + getpid() % 200; n < 1000 && display.empty(); ++n) {
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                display = ":" + std::to_string(n);
            }
        }
        ASSERT_FALSE(display.empty());
        // No reset when the last client leaves: the probes below come and go before the game.
        const std::vector<std::string> args = {display,     "-screen", "0",       "800x1000x24",
                                               "-nolisten", "tcp",     "-noreset"};
        const fs::path log = folder / "xvfb.log";
        server = std::make_unique<ProgramProcess>(args, log, std::vector<std::string>{},
                                                  FirstLine("command -v Xvfb"));
        ASSERT_TRUE(server->WaitFor([&] { return XdoTool("getmouselocation"); }, 10s))
            << server->Log();
    }
    void TearDown() override {
        game.reset();
        server.reset();
        if (!folder.empty() && !std::getenv("KEEP")) fs::remove_all(folder);
    }
    bool XdoTool(const std::string& command) const {
        return std::system(
                   ("DISPLAY=" + display + " xdotool " + command + " >/dev/null 2>&1").c_str()) ==
               0;
    }
    fs::path recording() const { return folder / "recording.json"; }

    fs::path folder;
    std::string display;
    std::unique_ptr<ProgramProcess> server, game;
};

TEST_F(WindowRecordTest, ASessionRecordedInAWindowReplaysHeadlessToTheSameLevelEnd) {
    const std::vector<std::string> args = {"--seed",     "4",
                                           "--size",     "540x960",
                                           "--data-dir", (folder / "data").string(),
                                           "--record",   recording().string()};
    std::string window;
    const auto start = [&](const fs::path& log) {
        game = std::make_unique<ProgramProcess>(args, log,
                                                std::vector<std::string>{"DISPLAY=" + display},
                                                PICKFALL_BIN_DIR "/pickfall");
        return game->WaitFor(
            [&] {
                window = FirstLine("DISPLAY=" + display +
                                   " xdotool search --onlyvisible --name '^pickfall$' 2>/dev/null");
                return !window.empty() &&
                       game->Log().find("Level is Initialize!") != std::string::npos;
            },
            60s);
    };
    bool isShown = start(folder / "game.log");
    if (!isShown && game->Log().find("no display could be reached") != std::string::npos) {
        // The private server once refused a connection it should have taken; the game's own
        // refusal is tested elsewhere, so a second start shows whether the display is at fault.
        std::cerr << "the first start found no display:\n" << game->Log() << "\n";
        isShown = start(folder / "game-again.log");
    }
    ASSERT_TRUE(isShown) << "windows named pickfall, shown or not: "
                         << FirstLine("DISPLAY=" + display + " xdotool search --name pickfall 2>&1")
                         << "; the display: " << server->Log() << "\n"
                         << game->Log();
    const std::string at = "mousemove --window " + window + " ";
    // Window pixels of the 540 x 960 layout: the purchase button, the play button, two slots.
    for (int i = 0; i < 3; ++i) XdoTool(at + "140 860 click 1 sleep 0.15");
    XdoTool(at + "142 140 mousedown 1 sleep 0.1 " + at + "170 140 sleep 0.05 " + at +
            "190 140 sleep 0.05 " + at + "206 140 sleep 0.1 mouseup 1 sleep 0.2");
    XdoTool(at + "400 860 click 1");
    ASSERT_TRUE(game->WaitFor([&] { return !LevelEnd(game->Log()).empty(); }, 30s)) << game->Log();
    game->Signal(SIGTERM);
    const auto status = game->WaitForExit(10s);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << fixtures::DescribeStatus(status) << "\n"
        << game->Log();

    const auto replay = fixtures::RunPickfall(
        "--headless --data-dir '" + (folder / "replay").string() + "' --script '" +
        recording().string() + "' --levels 1 --frames 100000");
    ASSERT_EQ(replay.status, 0) << replay.log;
    EXPECT_EQ(LevelEnd(replay.log), LevelEnd(game->Log())) << replay.log;
}

}  // namespace
