// The program's options and its stop before play on bad content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using fixtures::RunPickfall;

// Runs the program once per case. Plain --headless is among the refused lines, while the tests
// below show it accepted together with --frames or --until, which give such a run an end.
TEST(ProgramTest, BadOptionsAreUsageErrors) {
    const char* cases[] = {
        "--bogus",
        "--headless --frames",
        "--headless --frames -3",
        "--headless --dt 0",
        "--headless --dt abc",
        "--headless --seed -1",
        "--headless",
        "--headless --size 10x",
        "--headless --data-dir",
        "--headless --frames 5 --autoplay --script s.json",
        "--headless --until LevelWin,,LevelFailed",
        "--headless --until LevelWin,",
    };
    for (const char* args : cases) {
        const auto run = RunPickfall(args);
        // Status 2 is kept for a wrong command line; the tests below expect 1 for bad content or
        // an event that never came, and 4 for progress that could not be saved.
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.log.find("error: "), std::string::npos) << args;
        EXPECT_NE(run.log.find("usage: pickfall"), std::string::npos) << args;
    }
}

// The baseline for the tests below that copy the shipped content and break it: the faults they
// look for are their own edits only as long as the untouched content passes. The log is printed on
// failure because it names the faults found.
TEST(ProgramTest, ShippedContentPassesTheCheck) {
    const auto run = RunPickfall("--check-content");
    EXPECT_EQ(run.status, 0) << run.log;
}

// Builds the smallest content folder needed, the real project file and one scene with an unknown
// component type, and runs it through the check and through a start.
TEST(ProgramTest, BadContentStopsBeforePlayNamingFileAndPointer) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal below clears what an earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("pickfall-bad-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    fs::copy_file(fs::path(PICKFALL_SOURCE_DIR) / "content" / "project.json",
                  root / "content" / "project.json");
    std::ofstream(root / "content" / "scenes" / "Loading.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";

    // A start has to refuse the same content as the explicit check, with the same status and
    // message.
    for (const char* mode : {"--check-content", "--headless --frames 5"}) {
        const auto run =
            RunPickfall(std::string(mode) + " --content '" + (root / "content").string() + "'");
        EXPECT_EQ(run.status, 1) << mode;
        // The pointer counts from zero: the first component of the first object, which is where
        // NoSuchThing was written above.
        EXPECT_NE(run.log.find("content/scenes/Loading.json: /objects/0/components/0"),
                  std::string::npos)
            << run.log;
        // The scene's load line must be absent: naming the fault after loading the scene would be
        // too late.
        EXPECT_EQ(run.log.find("scene Loading loaded"), std::string::npos) << run.log;
    }
    fs::remove_all(root);
}

// Levels on the shared level template: a fault of a level's override is named in the level's
// file, a fault of the template in the template's file, by the check and by a start alike.
TEST(ProgramTest, FaultsOfLevelsAndTheirSharedTemplateNameTheirOwnFile) {
    const fs::path root =
        fs::temp_directory_path() / ("pickfall-shared-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The whole content is copied so that the three edits below are the only difference from
    // content that passes the check.
    fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", root / "content",
             fs::copy_options::recursive);
    // Sets the value at a JSON pointer in one file of the copy. Indexing with a pointer creates a
    // member that does not exist yet, which is how the misspelt fields below get into the files.
    // The ordered type keeps the other members in their places.
    const auto edit = [&](const std::string& file, const std::string& pointer,
                          const nlohmann::ordered_json& value) {
        const fs::path path = root / "content" / file;
        // The temporary stream is closed at the end of this statement, so the file is no longer
        // open for reading when it is truncated and rewritten below.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(std::ifstream(path));
        json[nlohmann::ordered_json::json_pointer(pointer)] = value;
        std::ofstream(path) << json.dump(2);
    };
    edit("scenes/Level1.json", "/objects/0/components/0/costToll", 2);
    edit("scenes/Level2.json", "/objects/0/children/0/children/0/field/rows/1", "W??Z??W");
    edit("templates/level.json", "/objects/1/components/0/gird", "Level/Grid");
    const char* faults[] = {
        "content/scenes/Level1.json: /objects/0/components/0/costToll: expected a field of "
        "LevelController, no field \"costToll\"",
        "content/scenes/Level2.json: /objects/0/children/0/children/0/field/rows/1: expected a "
        "legend character at column 3 (got 'Z')",
        "content/templates/level.json: /objects/1/components/0/gird: expected a field of "
        "LevelController, no field \"gird\"",
    };
    for (const char* mode : {"--check-content", "--headless --frames 5"}) {
        const auto run =
            RunPickfall(std::string(mode) + " --content '" + (root / "content").string() + "'");
        EXPECT_EQ(run.status, 1) << mode;
        // All three faults are expected from the same run, so reporting must go on past the first
        // fault and the first file.
        for (const char* fault : faults) {
            EXPECT_NE(run.log.find(fault), std::string::npos) << mode << "\n" << run.log;
        }
    }
    fs::remove_all(root);
}

// A content file nested too deep is a fault of that file, not a crash of the check.
TEST(ProgramTest, DeeplyNestedContentIsAFaultOfItsFile) {
    const fs::path root = fs::temp_directory_path() / ("pickfall-deep-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "config");
    fs::copy_file(fs::path(PICKFALL_SOURCE_DIR) / "content" / "project.json",
                  root / "content" / "project.json");
    // The brackets are balanced, 100000 opening and as many closing, so the depth alone is at
    // fault and not a cut-off text. It is far above the limit of 256 that the message names.
    std::ofstream(root / "content" / "config" / "deep.json")
        << std::string(100000, '[') << std::string(100000, ']');
    const auto run = RunPickfall("--check-content --content '" + (root / "content").string() + "'");
    EXPECT_EQ(run.status, 1) << run.log;
    EXPECT_NE(run.log.find("content/config/deep.json: /: expected valid JSON (got arrays and "
                           "objects nested deeper than 256 levels)"),
              std::string::npos)
        << run.log;
    fs::remove_all(root);
}

// The shipped content with a tool taken out of the list and a level left without block kinds:
// the check names both, with the file and the field, before any play.
TEST(ProgramTest, TheCheckNamesAMissingMergeLevelAndALevelWithoutBlockKinds) {
    const fs::path root =
        fs::temp_directory_path() / ("pickfall-tools-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", root / "content",
             fs::copy_options::recursive);
    // Replaces the first occurrence of a piece of text in a file of the copy. The assertion
    // returns from the lambda only, not from the test, and needs the lambda to return void.
    const auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(root / "content" / file);
        // The text is read whole before the same file is opened for writing below, which empties
        // it.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        std::ofstream(root / "content" / file) << text.replace(at, from.size(), to);
    };
    // The comma goes together with the entry, so the list stays valid JSON and the missing tool is
    // the only fault. It leaves the gap at level 3 that the message below must name.
    edit("config/templates.json", "\"pickaxe_3\",", "");
    std::ifstream in(root / "content" / "scenes" / "Level1.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    for (auto& object : scene["objects"]) {
        // Without this test, indexing a mutable object would insert a null components member, and
        // the dump below would write that second change into the scene.
        if (!object.contains("components")) continue;
        for (auto& component : object["components"]) {
            if (component["type"] == "LevelController") {
                // An empty list rather than a removed field: the field is present and of the right
                // type, and only its lack of entries is wrong.
                component["generateCells"] = nlohmann::ordered_json::array();
            }
        }
    }
    std::ofstream(root / "content" / "scenes" / "Level1.json") << scene.dump();
    const auto run = RunPickfall("--check-content --content '" + (root / "content").string() + "'");
    EXPECT_EQ(run.status, 1) << run.log;
    EXPECT_NE(run.log.find("content/scenes/Level1.json: Level: LevelController.indexTypeTool: "
                           "expected TemplatesConfig \"templates\" toolsMine to hold a tool of "
                           "family 0 at every level from 1 to 5 (none at level 3)"),
              std::string::npos)
        << run.log;
    // The expected text stops after "the level has ", so the rest of the message may change with
    // the level's layout.
    EXPECT_NE(run.log.find("content/scenes/Level1.json: Level: LevelController.generateCells: "
                           "expected at least one block kind (got none; the level has "),
              std::string::npos)
        << run.log;
    fs::remove_all(root);
}

// Three runs on one data folder: an event that comes, a list in which only one event comes, and an
// event that never comes within the frame limit.
TEST(ProgramTest, UntilStopsAfterTheEventAndFailsWhenItNeverComes) {
    const fs::path data =
        fs::temp_directory_path() / ("pickfall-until-" + std::to_string(getpid()));
    const std::string common = "--headless --data-dir '" + data.string() + "' ";
    // No --frames here: the event alone has to end the run, and ending that way counts as success.
    const auto reached = RunPickfall(common + "--until scene:Level1");
    EXPECT_EQ(reached.status, 0) << reached.log;
    EXPECT_NE(reached.log.find("scene Level1 loaded"), std::string::npos);

    // The first of several ids ends the run.
    const auto either = RunPickfall(common + "--until NeverSent,scene:Level1");
    // NeverSent stands first in the list and must neither hold the run back nor turn its status
    // into a failure.
    EXPECT_EQ(either.status, 0) << either.log;
    EXPECT_NE(either.log.find("scene Level1 loaded"), std::string::npos);

    // The frame limit is what ends this run. Reaching it without the event is a failure, unlike
    // reaching it in a run without --until.
    const auto missed = RunPickfall(common + "--until NeverSent --frames 20");
    EXPECT_EQ(missed.status, 1);
    EXPECT_NE(missed.log.find("error: --until NeverSent: not seen within 20 frames"),
              std::string::npos)
        << missed.log;
    fs::remove_all(data);
}

// --levels ends the run in the frame in which that many levels have ended, as long soaks need.
TEST(ProgramTest, LevelsEndsTheRunAfterThatManyLevels) {
    const fs::path data =
        fs::temp_directory_path() / ("pickfall-levels-" + std::to_string(getpid()));
    fs::create_directories(data);
    // One tool each time: it breaks and the level is lost.
    std::ofstream(data / "lose.json") << R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"},
        {"tap": "ButtonPlay"}, {"wait": "LevelFailed"}, {"tap": "ButtonRestart"},
        {"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"},
        {"wait": "LevelFailed"}, {"tap": "ButtonRestart"}])";
    // The 100000 frames are only an upper bound; the run is meant to stop at the second level's
    // end, long before them.
    const auto run =
        RunPickfall("--headless --frames 100000 --levels 2 --data-dir '" + data.string() +
                    "' --script '" + (data / "lose.json").string() + "'");
    EXPECT_EQ(run.status, 0) << run.log;
    size_t ends = 0;
    // Counts the end lines: each search starts one character after the last match, and npos ends
    // the loop.
    for (size_t at = run.log.find("level end: "); at != std::string::npos;
         at = run.log.find("level end: ", at + 1)) {
        ++ends;
    }
    // Exactly two: fewer means the run stopped early, more means it went on past the limit.
    EXPECT_EQ(ends, 2u) << run.log;
    // Zero levels is refused as a wrong command line, not taken as no limit or as an immediate
    // end.
    EXPECT_EQ(RunPickfall("--headless --frames 5 --levels 0").status, 2);
    fs::remove_all(data);
}

// A run on a disk that takes nothing: every save fails with an error naming the file, each time,
// and the run's exit status says that what it did was not kept.
TEST(ProgramTest, ARunThatCouldNotSaveEndsWithItsOwnStatus) {
    const fs::path data =
        fs::temp_directory_path() / ("pickfall-nosave-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // The script lies beside the data folder, not in it, so it needs its own removal at the end.
    // The test writes it before the run, outside the file size limit that the shell prefix sets
    // for the program.
    const fs::path script = data.string() + ".json";
    std::ofstream(script) << R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"},
        {"tap": "ButtonPlay"}, {"wait": "LevelFailed"}, {"frames": 5}])";
    // No file may grow at all, and the signal that comes with a refused write does not stop the
    // program: every write fails as on a full disk.
    const auto run = RunPickfall("--headless --frames 3000 --data-dir '" + data.string() +
                                     "' --script '" + script.string() + "'",
                                 "ulimit -f 0; trap '' XFSZ;");
    // A status of its own tells a run that played through but kept nothing from bad content (1)
    // and from wrong options (2).
    EXPECT_EQ(run.status, 4) << run.log;
    const std::string save = "error: cannot write " + (data / "PlayerData.json").string();
    size_t failures = 0;
    // Counts each failed write of the player's file. One error for the whole run would not do:
    // each attempt has to report again.
    for (size_t at = run.log.find(save); at != std::string::npos; at = run.log.find(save, at + 1)) {
        ++failures;
    }
    EXPECT_GE(failures, 3u) << "the level's start, its play and its end each tried\n" << run.log;
    // Besides the single errors, one line must sum up for the whole run what was not saved and in
    // which folder.
    const size_t summary =
        run.log.find("error: this run's progress is not saved in " + data.string() + ": ");
    ASSERT_NE(summary, std::string::npos) << run.log;
    // Cuts out the summary line alone, because the single errors elsewhere in the log name files
    // too and would satisfy the search below. If the line ends the log without a newline, the
    // count becomes very large and substr stops at the end of the text.
    const std::string line = run.log.substr(summary, run.log.find('\n', summary) - summary);
    for (const char* name : {"PlayerData.json", "HighScoresData.json", "prefs.json",
                             "analytics/design_events.jsonl"}) {
        EXPECT_NE(line.find(name), std::string::npos) << name << " in " << line;
    }
    // Failed saves must not stop play: the level still reaches its normal end.
    EXPECT_NE(run.log.find("level end: failed level 1"), std::string::npos) << "the run went on";
    fs::remove_all(data);
    fs::remove(script);
}

// A device clock past 2262, where nanoseconds since 1970 no longer fit in 64 bits: the first-run
// date and the analytics lines carry the real date. The clock is moved with faketime.
TEST(ProgramTest, DatesPastTheYear2262AreWrittenAsTheClockShowsThem) {
    // The shell's command -v returns non-zero when the tool is not installed; the test is then
    // skipped, not failed.
    if (std::system("command -v faketime >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs faketime (Debian package faketime)";
    }
    const fs::path data =
        fs::temp_directory_path() / ("pickfall-future-" + std::to_string(getpid()));
    // One date just past the limit of 64-bit nanoseconds, and one an hour before the end of the
    // last year with four digits.
    for (const std::string start : {"2300-06-13 10:00:00", "9999-12-31 23:00:00"}) {
        // The registration date is kept in prefs.json from run to run, so a folder left from the
        // first date would make the second run show 2300 again.
        fs::remove_all(data);
        const auto run = RunPickfall("--headless --frames 5 --data-dir '" + data.string() + "'",
                                     "TZ=UTC faketime -f '@" + start + "'");
        ASSERT_EQ(run.status, 0) << run.log;
        // "2300-06-13 10:00:00" as the first 18 characters of the round-trip form.
        std::string prefix = start.substr(0, 18);
        // Position 10 is the space between date and time, which gives 2300-06-13T10:00:0. The last
        // digit of the seconds is left out, so a program that needs up to nine seconds to write
        // the date still matches.
        prefix[10] = 'T';
        const auto prefs = nlohmann::json::parse(fixtures::ReadFile(data / "prefs.json"));
        EXPECT_EQ(prefs["aa_reg_date"]["string"].get<std::string>().substr(0, 18), prefix)
            << prefs.dump();
        const auto lines = fixtures::ReadLines(data / "analytics" / "design_events.jsonl");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]["time"].get<std::string>().substr(0, 18), prefix) << lines[0].dump();
        // Registration and the first line fall on the same day, so the difference is zero; a date
        // that overflowed on one side would show here as another number.
        EXPECT_EQ(lines[0]["params"]["days_in_game"], 0) << lines[0].dump();
    }
    fs::remove_all(data);
}

// A level autoplayed headless with --audio and SDL's disk driver: the mix written to a file, with
// the music switched off so that only the game's sounds are in it.
class AudioMixTest : public ::testing::Test {
  protected:
    // Samples in one frame at 30 frames a second. Dividing by 30.0 keeps the fraction, so places
    // computed for late frames do not drift.
    static constexpr double FrameSamples = engine::Audio::SampleRate / 30.0;

    void SetUp() override {
        // The test's name is part of the folder because the tests of this fixture may share one
        // process and so one process id.
        root = fs::temp_directory_path() /
               ("pickfall-mix-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes the preferences before the run, because the switches have to be in force from its
    // start. Both tests use the same seed and autoplay and differ only in the sound switch and the
    // number of frames.
    fixtures::ProgramRun Play(bool isSoundOn, int frames) {
        std::ofstream(root / "data" / "prefs.json")
            << R"({"settings_music": {"int": 0}, "settings_sound": {"int": )" << (isSoundOn ? 1 : 0)
            << "}}";
        return RunPickfall(
            "--headless --audio --seed 3 --autoplay --frames " + std::to_string(frames) +
                " --data-dir '" + (root / "data").string() + "'",
            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (root / "mix.raw").string() + "'");
    }

    // Reads the raw file as signed 16-bit samples in the machine's byte order, two bytes each; an
    // odd last byte is dropped. Dividing by 32767 brings them to the scale of the synthesised
    // sounds, so 32767 becomes 1.
    std::vector<float> Mix() const {
        const std::string bytes = fixtures::ReadFile(root / "mix.raw");
        std::vector<int16_t> raw(bytes.size() / 2);
        std::memcpy(raw.data(), bytes.data(), raw.size() * 2);
        std::vector<float> mix(raw.size());
        std::transform(raw.begin(), raw.end(), mix.begin(), [](int16_t v) { return v / 32767.0f; });
        return mix;
    }

    // A shipped sound as the game synthesises it.
    static std::vector<float> Sound(const std::string& id) {
        const nlohmann::json all = nlohmann::json::parse(
            fixtures::ReadFile(fs::path(PICKFALL_SOURCE_DIR) / "content/config/sounds.json"));
        // Takes the first record with the id and fills the tone from it. A waveform name other
        // than the three compared below becomes a sine.
        for (const nlohmann::json& record : all) {
            if (record["id"] != id) continue;
            const std::string wave = record["waveform"];
            engine::ToneShape shape;
            shape.waveform = wave == "noise"      ? engine::Waveform::Noise
                             : wave == "square"   ? engine::Waveform::Square
                             : wave == "triangle" ? engine::Waveform::Triangle
                                                  : engine::Waveform::Sine;
            shape.startHz = record["startHz"];
            shape.endHz = record["endHz"];
            shape.duration = record["duration"];
            shape.attack = record["attack"];
            shape.decay = record["decay"];
            shape.volume = record["volume"];
            return engine::Synth::Tone(shape, engine::Audio::SampleRate);
        }
        // ADD_FAILURE is used because a fatal assertion cannot return from a function that has a
        // result; the caller gets an empty sound.
        ADD_FAILURE() << "no sound " << id;
        return {};
    }

    // The number in the first group of the first match, or -1 when the log has no such line, which
    // the callers then assert against.
    static long Number(const std::string& log, const std::string& pattern) {
        std::smatch match;
        return std::regex_search(log, match, std::regex(pattern)) ? std::stol(match[1]) : -1;
    }

    fs::path root;
};

// Where the mix holds `sound` exactly, nothing else sounding with it.
std::vector<long> ExactPlaces(const std::vector<float>& mix, std::vector<float> sound) {
    std::vector<long> places;
    // Three steps of the 16-bit scale, to allow for the rounding of samples on their way into the
    // file.
    constexpr float Tolerance = 3.0f / 32767;
    // One sample a third of the way into the sound is compared first, so that the full comparison
    // runs only where that one already fits.
    const size_t probe = sound.size() / 3;
    // Adding on the left side, instead of subtracting the sound's length from the mix's, keeps the
    // unsigned sizes from wrapping when the mix is the shorter one.
    for (size_t at = 0; at + sound.size() <= mix.size(); ++at) {
        if (std::abs(mix[at + probe] - sound[probe]) > Tolerance) continue;
        bool isMatch = true;
        for (size_t i = 0; i < sound.size() && isMatch; ++i) {
            isMatch = std::abs(mix[at + i] - sound[i]) <= Tolerance;
        }
        if (isMatch) places.push_back(static_cast<long>(at));
    }
    return places;
}

TEST_F(AudioMixTest, TheBreakSoundIsInTheMixAndTheWinSoundAtTheFrameOfTheWin) {
    const auto run = Play(true, 440);
    // Checked before the status, so that a machine without the disk driver skips the test whatever
    // the run returned.
    if (run.log.find("no audio") != std::string::npos) GTEST_SKIP() << "no disk audio driver";
    ASSERT_EQ(run.status, 0) << run.log;
    // Ties frame numbers to places in the mix: the log gives the sample at which frame 1 ended,
    // and later frames are counted from there.
    const long firstFrame = Number(run.log, "audio: frame 1 ended at sample (\\d+)");
    const long winFrame = Number(run.log, "level end: won level 1 frame (\\d+)");
    ASSERT_GE(firstFrame, 0) << run.log;
    ASSERT_GT(winFrame, 0) << run.log;
    const std::vector<float> mix = Mix();

    // A block breaks with its coins: both start at that frame's place in the mix.
    std::vector<float> breakWithCoins = Sound("block_break");
    const std::vector<float> coins = Sound("coins");
    // ExactPlaces matches only where nothing else sounds, so the two sounds that start together
    // have to be added before the search. The loop needs the coins sound to be no longer than the
    // break sound.
    for (size_t i = 0; i < coins.size(); ++i) breakWithCoins[i] += coins[i];
    const std::vector<long> breaks = ExactPlaces(mix, breakWithCoins);
    ASSERT_FALSE(breaks.empty()) << "no block break in the mix";
    for (long at : breaks) {
        // At a frame's place: from the start of a frame to the device's next pull.
        const double frames = (at - firstFrame) / FrameSamples;
        // Only the part after the whole frames counts: a break 12.3 frames after the first passes,
        // one at 12.7 does not.
        EXPECT_LT(frames - std::floor(frames), 0.5) << "break at sample " << at;
    }

    // The win sound starts at the frame the level end line names, within a frame. Its opening
    // is matched: the win window's own sounds soon join it.
    std::vector<float> win = Sound("win");
    // 0.09 seconds is 2.7 frames at 30 frames a second.
    win.resize(static_cast<size_t>(0.09 * engine::Audio::SampleRate));
    // Frame 1 is the anchor, so frame N lies N - 1 frames after it; a win at frame 301 would be
    // expected 300 frames past firstFrame.
    const long expected = firstFrame + static_cast<long>((winFrame - 1) * FrameSamples);
    ASSERT_LT(static_cast<size_t>(expected) + win.size(), mix.size()) << "the mix ends early";
    // Searches only around the expected place: the slice lets the sound start from two frames
    // before it to two frames after it, and the added length lets the latest start still fit
    // whole.
    const std::vector<long> wins = ExactPlaces(
        std::vector<float>(mix.begin() + expected - 2 * static_cast<long>(FrameSamples),
                           mix.begin() + expected + 2 * static_cast<long>(FrameSamples) +
                               static_cast<long>(win.size())),
        win);
    ASSERT_EQ(wins.size(), 1u) << "no win sound within two frames of frame " << winFrame;
    // Places count from the start of the slice, so a sound exactly on time is found at two frames
    // and gives a difference of zero; one frame either way is allowed.
    EXPECT_NEAR(wins[0] - 2 * FrameSamples, 0, FrameSamples);
}

TEST_F(AudioMixTest, WithSoundAndMusicOffTheMixIsSilent) {
    const auto run = Play(false, 200);
    if (run.log.find("no audio") != std::string::npos) GTEST_SKIP() << "no disk audio driver";
    ASSERT_EQ(run.status, 0) << run.log;
    const std::vector<float> mix = Mix();
    // all_of is true for an empty range, so the length is checked first: at least 190 of the 200
    // frames must have reached the file before its silence means anything.
    EXPECT_GE(mix.size(), static_cast<size_t>(190 * FrameSamples));
    // Comparing with exactly zero is sound here, because a raw sample of 0 divided by 32767 is 0
    // and any other sample is not.
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float v) { return v == 0; }));
}

}  // namespace
