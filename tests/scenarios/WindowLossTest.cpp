// The game in a real window on a private X server with a window manager: a window destroyed
// under the program, or a stop signal, ends the run through the normal quit with exit status 0
// within seconds, the play time saved. Needs Xvfb, openbox and xdotool (Debian packages xvfb,
// openbox, xdotool); skipped without them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "fixtures/DataFiles.h"
#include "fixtures/ProgramProcess.h"
#include "fixtures/ShellCommands.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>  // the layout of XWindowAttributes only

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::FirstLine;
using fixtures::HasTool;
using fixtures::ProgramProcess;

class WindowLossTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (!HasTool(tool))
                GTEST_SKIP() << "needs " << tool << " (packages xvfb openbox xdotool)";
        }
        folder = fs::temp_directory_path() / ("pickfall-window-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int n = 300 + getpid() % 200; n < 700 && display.empty(); ++n) {
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                display = ":" + std::to_string(n);
            }
        }
        ASSERT_FALSE(display.empty());
        server = std::make_unique<ProgramProcess>(
            std::vector<std::string>{display, "-screen", "0", "1600x2000x24", "-nolisten", "tcp",
                                     "-noreset"},
            folder / "xvfb.log", std::vector<std::string>{}, FirstLine("command -v Xvfb"));
        ASSERT_TRUE(server->WaitFor([&] { return IsDisplayUp(); }, 10s)) << server->Log();
        manager = std::make_unique<ProgramProcess>(std::vector<std::string>{}, folder / "wm.log",
                                                   Environment(), FirstLine("command -v openbox"));
        std::this_thread::sleep_for(500ms);
    }
    void TearDown() override {
        game.reset();
        manager.reset();
        server.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }

    bool IsDisplayUp() const {
        return std::system(
                   ("DISPLAY=" + display + " xdotool getmouselocation >/dev/null 2>&1").c_str()) ==
               0;
    }
    std::vector<std::string> Environment() const { return {"DISPLAY=" + display}; }
    fs::path data() const { return folder / "data"; }

    // Starts the game in a window (through `launcher` when given, e.g. a debugger) and waits
    // until its level has started and its window shows; the window's id, or empty.
    std::string StartGame(const std::vector<std::string>& launcher = {},
                          std::vector<std::string> environment = {}) {
        const std::string program = std::string(PICKFALL_BIN_DIR) + "/pickfall";
        std::vector<std::string> args;
        if (!launcher.empty()) {
            args.assign(launcher.begin() + 1, launcher.end());
            args.push_back(program);
        }
        args.push_back("--data-dir");
        args.push_back(data().string());
        // (In the sanitizer build, the leak a desktop session bus leaves is suppressed by the
        // settings scripts/sanitizer-env.sh gives every program.)
        environment.push_back("DISPLAY=" + display);
        game = std::make_unique<ProgramProcess>(
            args, folder / "game.log", environment,
            launcher.empty() ? program : FirstLine("command -v " + launcher.front()));
        std::string window;
        game->WaitFor(
            [&] {
                window = FirstLine("DISPLAY=" + display +
                                   " xdotool search --onlyvisible --name '^pickfall$' 2>/dev/null");
                return !window.empty() && fs::exists(data() / "PlayerData.json");
            },
            30s);
        // Some play time to save.
        std::this_thread::sleep_for(500ms);
        return window;
    }
    void XdoTool(const std::string& command) const {
        std::system(("DISPLAY=" + display + " xdotool " + command + " 2>/dev/null").c_str());
    }
    // The run ended within a few seconds with status 0 and saved its play time.
    void ExpectNormalQuit(const std::string& what) {
        const auto status = game->WaitForExit(8s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << what << ": " << fixtures::DescribeStatus(status) << "\n"
            << game->Log();
        const auto prefs = nlohmann::json::parse(fixtures::ReadFile(data() / "prefs.json"));
        EXPECT_GT(prefs["aa_playtime_seconds"]["float"].get<double>(), 0.3)
            << what << ": " << prefs.dump();
    }

    fs::path folder;
    std::string display;
    std::unique_ptr<ProgramProcess> server, manager, game;
};

TEST_F(WindowLossTest, AWindowDestroyedUnderTheProgramQuitsNormally) {
    const std::string window = StartGame();
    ASSERT_FALSE(window.empty()) << game->Log();
    XdoTool("windowclose " + window);
    ExpectNormalQuit("window destroyed");
    EXPECT_NE(game->Log().find("the window is gone; quitting"), std::string::npos) << game->Log();
}

// The window's teardown after the loss, with the display's answer about the destroyed window
// made the one that hangs SDL: asked whether the window is mapped, Xlib leaves the answer unset
// on the error, and SDL reads whatever was there. A debugger sets it to "viewable".
TEST_F(WindowLossTest, TheTeardownAfterALossDoesNotWaitForTheDisplay) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the debugger script reads the x86-64 argument registers";
#endif
    if (!HasTool("gdb")) GTEST_SKIP() << "needs gdb";
    std::ofstream(folder / "gdb.txt")
        << "set pagination off\n"
           "set breakpoint pending on\n"
           "break SDL_DestroyWindow\n"
           "commands\n  silent\n  tbreak XGetWindowAttributes\n"
           "  commands\n    silent\n    set $attributes = $rdx\n    finish\n  end\n"
           "  continue\nend\n"
           "run\n"
           "set *(int*)($attributes + "
        << offsetof(XWindowAttributes, map_state) << ") = " << IsViewable
        << "\n"
           "continue\n";
    // LeakSanitizer cannot run under a debugger; the sanitizer build's other checks still do.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    const std::string window = StartGame(
        {"gdb", "-q", "-batch", "-x", (folder / "gdb.txt").string(), "--args"}, {asanOptions});
    ASSERT_FALSE(window.empty()) << game->Log();
    XdoTool("windowclose " + window);
    const auto status = game->WaitForExit(10s);
    ASSERT_TRUE(status) << "still in the window's teardown\n" << game->Log();
    EXPECT_NE(game->Log().find("exited normally"), std::string::npos) << game->Log();
}

// Each stop signal ends a windowed run as closing the window does.
TEST_F(WindowLossTest, StopSignalsEndAWindowedRunNormally) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(data());
        const std::string window = StartGame();
        ASSERT_FALSE(window.empty()) << game->Log();
        game->Signal(signal);
        ExpectNormalQuit("signal " + std::to_string(signal));
    }
}

}  // namespace
