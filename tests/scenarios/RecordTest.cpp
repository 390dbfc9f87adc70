// --record: a run's touches and frame times, written as a script, replay headless from a fresh
// data folder to the same level ends, line for line (frame, purse, coins, tools and the field's
// state); the file is already whole at a level end when the run is killed after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/DataFiles.h"
#include "fixtures/ProgramProcess.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> LevelEnds(const std::string& log) {
    std::vector<std::string> lines;
    const std::regex line("level end: [^\n]*");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        lines.push_back(it->str());
    }
    return lines;
}

// Buys, merges by a drag, plays with frames of uneven times, and lifts a second finger.
constexpr const char* PlayedSession =
    R"([{"wait": "LevelInit"},
    {"frames": 3, "micros": [20000, 41000, 12500]},
    {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
    {"drag": ["Slot1", "Slot2"], "frames": 7}, {"frames": 2, "micros": [50000, 9000.25]},
    {"touches": [{"touch": "began", "x": 540, "y": 1100, "id": 4}]},
    {"touch": "ended", "x": 545, "y": 1100, "id": 4, "micros": 16667},
    {"tap": "ButtonPlay"},
    {"frames": 6, "micros": [16667, 8000, 33000, 16667, 17001, 70000]},
    {"wait": "LevelFailed"}, {"frames": 30, "micros": [)"
    "16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,16667,"
    "8333,8333,8333,8333,8333,8333,8333,8333,8333,8333,8333,8333,8333,8333,8333]}]";

class RecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("pickfall-record-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Data(const std::string& name) const { return "'" + (root / name).string() + "'"; }
    fs::path recording() const { return root / "recording.json"; }
    // The recording replayed headless from a fresh data folder: its level ends.
    std::vector<std::string> Replay(int levels) {
        const auto run = fixtures::RunPickfall(
            "--headless --data-dir " + Data("replay") + " --script '" + recording().string() +
            "' --levels " + std::to_string(levels) + " --frames 20000");
        EXPECT_EQ(run.status, 0) << run.log;
        return LevelEnds(run.log);
    }

    fs::path root;
};

TEST_F(RecordTest, ARecordedRunReplaysToTheSameLevelEnds) {
    struct Session {
        const char* name;
        std::string options;  // how the recorded run is played
        int levels;
    };
    std::ofstream(root / "played.json") << PlayedSession;
    const Session sessions[] = {
        {"a scripted player", "--seed 5 --script " + Data("played.json"), 1},
        {"the built-in player over two levels", "--seed 3 --autoplay", 2},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.name);
        fs::remove_all(root / "data");
        fs::remove_all(root / "replay");
        const auto run =
            fixtures::RunPickfall("--headless --data-dir " + Data("data") + " " + session.options +
                                  " --record '" + recording().string() + "' --levels " +
                                  std::to_string(session.levels) + " --frames 20000");
        ASSERT_EQ(run.status, 0) << run.log;
        const std::vector<std::string> ends = LevelEnds(run.log);
        ASSERT_EQ(ends.size(), static_cast<size_t>(session.levels)) << run.log;
        EXPECT_NE(run.log.find("record: the run is written to"), std::string::npos) << run.log;
        // The seed is in the file: the replay is given none.
        const auto steps = nlohmann::json::parse(fixtures::ReadFile(recording()));
        ASSERT_TRUE(steps.is_array() && steps.size() > 3) << steps.dump();
        EXPECT_TRUE(steps[0].contains("seed")) << steps[0].dump();
        EXPECT_EQ(Replay(session.levels), ends);
    }
}

TEST_F(RecordTest, TheRecordingIsWrittenAtEachLevelEndSoAKilledRunLosesNoLevel) {
    std::string script = PlayedSession;
    script.replace(script.rfind(']'), 1, R"(, {"wait": "NeverSent"}])");
    std::ofstream(root / "played.json") << script;
    const std::vector<std::string> args = {"--headless",
                                           "--seed",
                                           "5",
                                           "--data-dir",
                                           (root / "data").string(),
                                           "--script",
                                           (root / "played.json").string(),
                                           "--record",
                                           recording().string(),
                                           "--frames",
                                           "1000000000"};
    const fs::path log = root / "game.log";
    fixtures::ProgramProcess game(args, log, std::vector<std::string>{},
                                  PICKFALL_BIN_DIR "/pickfall");
    ASSERT_TRUE(game.WaitFor(
        [&] { return game.Log().find("frames written to") != std::string::npos; }, 20s))
        << game.Log();
    game.Signal(SIGKILL);
    game.WaitForExit(5s);
    EXPECT_EQ(Replay(1), LevelEnds(game.Log()));
}

// A session recorded in a 540 x 960 window replays on that screen from its first scene, and a
// screenshot of the replay has the window's size.
TEST_F(RecordTest, AReplayPlaysOnTheScreenItWasRecordedOn) {
    std::ofstream(recording()) << R"([{"seed": 1}, {"screen": [540, 960]}, {"frames": 2}])";
    const fs::path shot = root / "replay.png";
    const auto run =
        fixtures::RunPickfall("--headless --frames 3 --data-dir " + Data("data") + " --script '" +
                              recording().string() + "' --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string png = fixtures::ReadFile(shot);
    ASSERT_GE(png.size(), 24u);
    const auto side = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(side(16), 540u);  // the width and height of the PNG's header
    EXPECT_EQ(side(20), 960u);
}

// A recording that could not be written stops the run at its start, before any play is lost;
// one that would replace the script it plays is a usage error.
TEST_F(RecordTest, ARecordingThatCannotBeWrittenStopsTheRunAtOnce) {
    const std::string missing = (root / "no-folder" / "recording.json").string();
    const auto unwritable = fixtures::RunPickfall("--headless --frames 5 --data-dir " +
                                                  Data("data") + " --record '" + missing + "'");
    EXPECT_EQ(unwritable.status, 1) << unwritable.log;
    EXPECT_NE(unwritable.log.find("error: record: cannot write " + missing), std::string::npos)
        << unwritable.log;
    EXPECT_EQ(unwritable.log.find("scene Loading loaded"), std::string::npos) << unwritable.log;

    std::ofstream(root / "played.json") << PlayedSession;
    for (const std::string& args :
         {std::string("--record"),
          "--script " + Data("played.json") + " --record " + Data("./played.json")}) {
        const auto run = fixtures::RunPickfall("--headless --frames 5 " + args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.log;
        EXPECT_NE(run.log.find("usage: pickfall"), std::string::npos) << args;
    }
    EXPECT_EQ(fixtures::ReadFile(root / "played.json"), PlayedSession);
}

}  // namespace
