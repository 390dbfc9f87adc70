// The platform service stand-ins: their JSON Lines files, the buffered service's buffer, the
// social SDK's initialisation, and silence in an editor run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/BufferedEventService.h"
#include "engine/services/DesignEventService.h"
#include "engine/services/EventParameters.h"
#include "engine/services/ServiceFiles.h"
#include "engine/services/SocialSdk.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReadRawLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<Json> ReadLines(const fs::path& file) {
    std::vector<Json> lines;
    for (const std::string& text : ReadRawLines(file)) {
        std::string error;
        auto parsed = ParseJson(text, &error);
        EXPECT_TRUE(parsed) << file << ": " << error << " in " << text;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

void ResetServices() {
    DesignEventService::ResetForTest();
    BufferedEventService::ResetForTest();
    SocialSdk::ResetForTest();
}

// "e0", "e1", ...; built with append, since `"e" + std::to_string(i)` trips a false -Wrestrict
// warning in g++ 12's string header.
std::string EventName(int i) {
    std::string name = "e";
    name += std::to_string(i);
    return name;
}

// Runs `work` in a child process that may not grow any file past `limit` bytes, as a full disk
// would stop it: writes past the limit are cut short or fail. The child's own files only.
void RunWithFileSizeLimit(off_t limit, const std::function<void()>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
}

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("pickfall-services-" + std::string(info->name()) +
                                              "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Storage::SetDataFolder(folder);
        ResetServices();
        engine.emplace();
    }
    void TearDown() override {
        engine.reset();
        ResetServices();
        Storage::SetDataFolder({});
        fs::remove_all(folder);
    }

    // Puts a plain file where the services' folder belongs, so nothing can be written there.
    void BlockAnalyticsFolder() const { std::ofstream(folder / "analytics") << "not a folder"; }

    fs::path folder;
    FakeClock clock;
    std::optional<Engine> engine;
};

TEST_F(ServicesTest, DesignEventsAppendOneLineEachWithTimeIdAndOrderedFields) {
    fs::create_directories(folder / "analytics");
    std::ofstream(DesignEventService::FilePath(), std::ios::binary) << "{\"earlier\":1}\n";

    DesignEventService::Initialize();
    const EventParameters fields = {
        {"level", 3}, {"days since reg", 0}, {"reason", "failed reason"}, {"a_last", -1}};
    DesignEventService::AddDesignEvent("level_fail", fields);
    clock.Advance(1.5);
    DesignEventService::AddDesignEvent("main_menu", EventParameters());

    const auto raw = ReadRawLines(DesignEventService::FilePath());
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], "{\"earlier\":1}");  // appended, never replaced
    EXPECT_EQ(raw[1],
              "{\"time\":\"2024-01-01T00:00:00.0000000Z\",\"event\":\"level_fail\",\"params\":"
              "{\"level\":3,\"days since reg\":0,\"reason\":\"failed reason\",\"a_last\":-1}}");

    const auto lines = ReadLines(DesignEventService::FilePath());
    EXPECT_EQ(KeysOf(lines[2]), (std::vector<std::string>{"time", "event", "params"}));
    EXPECT_EQ(lines[2]["time"], "2024-01-01T00:00:01.5000000Z");
    EXPECT_EQ(lines[2]["event"], "main_menu");
    EXPECT_EQ(lines[2]["params"], Json::object());
}

// A line is written straight from its parts; its text is that of the line's JSON object dumped
// whole, for any event name and any keys and texts (escaped, bad UTF-8 replaced as the dump
// replaces it), with no parameters as {}.
TEST_F(ServicesTest, ALineIsTheCompactTextOfItsObject) {
    const std::string badUtf8 = std::string("a\xff") + "b\xC3";
    const std::string controls("nul \0 \x01\x1f\b\f\n\r\t\x7f", 14);
    struct Case {
        std::string event;
        EventParameters params;
        Json expected;
    };
    const Case cases[] = {
        {"level_start",
         {{"level", 1}, {"min", INT64_MIN}, {"max", INT64_MAX}, {"reason", "failed reason"}},
         Json{{"level", 1}, {"min", INT64_MIN}, {"max", INT64_MAX}, {"reason", "failed reason"}}},
        {"quote\"and\\slash\n", {}, Json::object()},
        {badUtf8, {{badUtf8, badUtf8}}, Json{{badUtf8, badUtf8}}},
        {controls, {{controls, controls}, {"", ""}}, Json{{controls, controls}, {"", ""}}},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         {{"\xC3\xA9", "\xF0\x9F\x98\x80"}},
         Json{{"\xC3\xA9", "\xF0\x9F\x98\x80"}}},
        // A key set again keeps its place and takes the last value, as a document's member does.
        {"", {{"a", 1}, {"b", "x"}, {"a", "two"}}, Json{{"a", "two"}, {"b", "x"}}},
    };
    const DateTime times[] = {clock.Utc(), clock.Utc().AddSeconds(0.1234567),
                              *DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999), DateTime()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const DateTime time = times[i % std::size(times)];
        Json line = Json::object();
        line["time"] = time.ToRoundTripString();
        line["event"] = c.event;
        line["params"] = c.expected;
        std::string text = "before\n";
        ServiceFiles::AppendLine(time, c.event, c.params, text);
        EXPECT_EQ(text, "before\n" + DumpCompact(line) + "\n") << i;
    }
}

// Parameters beyond the room an event has are dropped with an error, never written past it.
TEST_F(ServicesTest, ParametersPastTheirRoomAreDroppedWithAnError) {
    std::vector<std::string> keys;
    for (size_t i = 0; i <= EventParameters::MaxCount; ++i)
        keys.push_back(EventName(static_cast<int>(i)));
    EventParameters params;
    LogCapture log;
    for (size_t i = 0; i < keys.size(); ++i) params.Set(keys[i], static_cast<int64_t>(i));
    params.Set(keys[0], "set again");  // a key already there still takes its new value
    EXPECT_EQ(params.members().size(), EventParameters::MaxCount);
    EXPECT_FALSE(params.Has(keys.back()));
    EXPECT_EQ(*params.Find(keys[0]), EventParameters::Value("set again"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("\"" + keys.back() + "\" dropped"));
}

TEST_F(ServicesTest, DesignEventBeforeInitializeIsDroppedWithAWarning) {
    LogCapture log;
    DesignEventService::AddDesignEvent("game_start", EventParameters());
    EXPECT_FALSE(fs::exists(DesignEventService::FilePath()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("game_start"));

    DesignEventService::Initialize();
    DesignEventService::Initialize();
    EXPECT_TRUE(DesignEventService::isInitialized());
    DesignEventService::AddDesignEvent("game_start", EventParameters());
    EXPECT_EQ(ReadLines(DesignEventService::FilePath()).size(), 1u);
}

TEST_F(ServicesTest, BufferedEventsAreWrittenWhenFiftyAreHeldAskedForOrAtQuit) {
    for (int i = 0; i < 49; ++i) {
        BufferedEventService::ReportEvent(EventName(i), EventParameters{{"i", i}});
        clock.Advance(1);
    }
    EXPECT_EQ(BufferedEventService::BufferedCount(), 49u);
    EXPECT_FALSE(fs::exists(BufferedEventService::FilePath()));

    BufferedEventService::ReportEvent("e49", EventParameters{{"i", 49}});
    EXPECT_EQ(BufferedEventService::BufferedCount(), 0u);
    auto lines = ReadLines(BufferedEventService::FilePath());
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(lines[i]["event"], EventName(static_cast<int>(i)));
        EXPECT_EQ(lines[i]["params"]["i"], i);
        // Each line keeps the time of its report, not of the write.
        EXPECT_EQ(lines[i]["time"], clock.Utc().AddSeconds(i - 49).ToRoundTripString());
    }

    BufferedEventService::ReportEvent("asked", EventParameters());
    BufferedEventService::SendEventsBuffer();
    BufferedEventService::SendEventsBuffer();  // an empty buffer writes nothing
    BufferedEventService::ReportEvent("at quit", EventParameters());
    EXPECT_EQ(ReadLines(BufferedEventService::FilePath()).size(), 51u);
    BufferedEventService::OnApplicationQuit();
    lines = ReadLines(BufferedEventService::FilePath());
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[50]["event"], "asked");
    EXPECT_EQ(lines[51]["event"], "at quit");
}

TEST_F(ServicesTest, BufferedEventsSurviveAFailedWrite) {
    BlockAnalyticsFolder();
    LogCapture log;
    BufferedEventService::ReportEvent("level_start", EventParameters{{"level", 1}});
    BufferedEventService::SendEventsBuffer();
    EXPECT_EQ(BufferedEventService::BufferedCount(), 1u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("analytics"));

    fs::remove(folder / "analytics");
    BufferedEventService::SendEventsBuffer();
    EXPECT_EQ(BufferedEventService::BufferedCount(), 0u);
    const auto lines = ReadLines(BufferedEventService::FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["level"], 1);
}

// Readied before play, the buffered service still makes its folder and file only at its first
// write, and writes them in the data folder set by then, not the one it was readied in.
TEST_F(ServicesTest, ReadyingTheBufferedServiceCreatesNothingAndFollowsTheDataFolder) {
    BufferedEventService::Initialize();
    EXPECT_FALSE(fs::exists(folder / "analytics"));
    BufferedEventService::ReportEvent("game_start", EventParameters{{"count", 1}});
    BufferedEventService::SendEventsBuffer();
    ASSERT_EQ(ReadLines(BufferedEventService::FilePath()).size(), 1u);

    BufferedEventService::Initialize();
    const fs::path first = BufferedEventService::FilePath();
    Storage::SetDataFolder(folder / "next");
    BufferedEventService::ReportEvent("level_start", EventParameters{{"level", 1}});
    BufferedEventService::SendEventsBuffer();
    EXPECT_EQ(ReadLines(first).size(), 1u);
    const auto lines = ReadLines(folder / "next" / "analytics" / BufferedEventService::FileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "level_start");
}

// The services' folder is made once; removed behind the game's back, the next event makes it
// again and is written, as it would have been had the folder been looked up for every event.
TEST_F(ServicesTest, AFolderRemovedSinceTheLastEventIsMadeAgain) {
    DesignEventService::Initialize();
    DesignEventService::AddDesignEvent("first", EventParameters{{"level", 1}});
    fs::remove_all(folder / "analytics");
    LogCapture log;
    DesignEventService::AddDesignEvent("second", EventParameters{{"level", 2}});
    const auto lines = ReadLines(DesignEventService::FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "second");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Storage::FilesNotSaved().empty());
}

// A full disk takes a whole line or nothing: the file keeps only whole lines.
TEST_F(ServicesTest, AFullDiskWritesNoPartOfALine) {
    DesignEventService::Initialize();
    DesignEventService::AddDesignEvent("first", EventParameters{{"level", 1}});
    const fs::path file = DesignEventService::FilePath();
    const std::string before = ReadAll(file);
    RunWithFileSizeLimit(static_cast<off_t>(before.size()) + 20, [] {
        DesignEventService::AddDesignEvent("level_start",
                                           EventParameters{{"level", 2}, {"pad", "xxxxxxx"}});
    });
    EXPECT_EQ(ReadAll(file), before);
}

// A line an earlier run left cut short (a full disk, a power cut) is set aside before the next
// event is appended, so the next event starts a line of its own and every line parses.
TEST_F(ServicesTest, ATornLastLineIsSetAsideBeforeTheNextAppend) {
    DesignEventService::Initialize();
    DesignEventService::AddDesignEvent("first", EventParameters{{"level", 1}});
    const fs::path file = DesignEventService::FilePath();
    const std::string torn = R"({"time":"2026-12-25T)";
    std::ofstream(file, std::ios::binary | std::ios::app) << torn;
    LogCapture log;
    DesignEventService::AddDesignEvent("second", EventParameters{{"level", 2}});
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "first");
    EXPECT_EQ(lines[1]["event"], "second");
    EXPECT_EQ(ReadAll(fs::path(file) += ".bad"), torn);
    EXPECT_EQ(log.Count(file.string() + " ended in a line cut short"), 1);
}

// The services' files are the data folder's own: a link planted in a file's place is moved aside,
// not followed, and the file it points to is left alone.
TEST_F(ServicesTest, AppendsDoNotFollowAPlantedLink) {
    const fs::path outside = folder / "elsewhere.txt";
    std::ofstream(outside) << "not analytics\n";
    fs::create_directories(folder / "analytics");
    fs::create_symlink(outside, DesignEventService::FilePath());
    fs::create_symlink(outside, BufferedEventService::FilePath());
    DesignEventService::Initialize();
    LogCapture log;
    DesignEventService::AddDesignEvent("level_start", EventParameters{{"level", 1}});
    BufferedEventService::ReportEvent("level_start", EventParameters{{"level", 1}});
    BufferedEventService::SendEventsBuffer();
    EXPECT_EQ(ReadAll(outside), "not analytics\n");
    for (const fs::path& file :
         {DesignEventService::FilePath(), BufferedEventService::FilePath()}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
        EXPECT_EQ(ReadLines(file).size(), 1u) << file;
        EXPECT_TRUE(fs::is_symlink(fs::path(file) += ".bad")) << "the link is kept aside";
    }
}

// After an event was written, whatever takes the file's place (a link, another file) or moves it
// away gets the next event as a first one would: the link is set aside unfollowed, the new file
// is appended to, and a file moved away keeps only what it held.
TEST_F(ServicesTest, TheNextEventGoesToWhatNowHoldsTheFilesPlace) {
    DesignEventService::Initialize();
    const fs::path file = DesignEventService::FilePath();
    const fs::path outside = folder / "elsewhere.txt";
    const fs::path moved = folder / "moved.jsonl";
    struct Case {
        const char* name;
        std::function<void()> change;
        size_t linesAfter;
    };
    const Case cases[] = {
        {"a link planted",
         [&] {
             fs::remove(file);
             fs::create_symlink(outside, file);
         },
         1},
        {"another file put in its place",
         [&] {
             std::ofstream(folder / "other.jsonl") << ReadRawLines(file)[0] << "\n";
             fs::rename(folder / "other.jsonl", file);
         },
         2},
        {"moved away", [&] { fs::rename(file, moved); }, 1},
    };
    for (const Case& c : cases) {
        std::ofstream(outside) << "not analytics\n";
        DesignEventService::AddDesignEvent("first", EventParameters{{"level", 1}});
        c.change();
        LogCapture log;
        DesignEventService::AddDesignEvent("second", EventParameters{{"level", 2}});
        const auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), c.linesAfter) << c.name;
        EXPECT_EQ(lines.back()["event"], "second") << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.name;
        EXPECT_EQ(ReadAll(outside), "not analytics\n") << c.name;
        fs::remove_all(folder / "analytics");
    }
    EXPECT_EQ(ReadLines(moved).size(), 1u) << "the moved file got nothing more";
}

TEST_F(ServicesTest, SocialSdkReportsActivationOnlyOnceInitialised) {
    LogCapture log;
    SocialSdk::ActivateApp();
    EXPECT_FALSE(fs::exists(SocialSdk::FilePath()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);

    std::optional<bool> seenInCallback;
    SocialSdk::Initialize([&] { seenInCallback = SocialSdk::isInitialized(); });
    EXPECT_EQ(seenInCallback, true);
    SocialSdk::ActivateApp();
    const auto lines = ReadLines(SocialSdk::FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "activate_app");
    EXPECT_EQ(lines[0]["params"], Json::object());
}

TEST_F(ServicesTest, SocialSdkFailsToInitialiseWhenItsFolderCannotBeMade) {
    BlockAnalyticsFolder();
    LogCapture log;
    std::optional<bool> seenInCallback;
    SocialSdk::Initialize([&] { seenInCallback = SocialSdk::isInitialized(); });
    EXPECT_EQ(seenInCallback, false);
    EXPECT_FALSE(SocialSdk::isInitialized());

    fs::remove(folder / "analytics");
    SocialSdk::Initialize({});  // a retry can succeed
    EXPECT_TRUE(SocialSdk::isInitialized());
}

TEST_F(ServicesTest, EditorRunSendsNothingAnywhere) {
    engine.reset();
    engine.emplace(EngineConfig{.isEditorRun = true});
    DesignEventService::Initialize();
    DesignEventService::AddDesignEvent("game_start", EventParameters());
    for (size_t i = 0; i <= BufferedEventService::MaxBufferedEvents; ++i) {
        BufferedEventService::ReportEvent("e", EventParameters());
    }
    BufferedEventService::OnApplicationQuit();
    bool isCalledBack = false;
    SocialSdk::Initialize([&] { isCalledBack = true; });
    SocialSdk::ActivateApp();

    EXPECT_TRUE(isCalledBack);
    EXPECT_TRUE(SocialSdk::isInitialized());
    EXPECT_EQ(BufferedEventService::BufferedCount(), 0u);
    EXPECT_FALSE(fs::exists(folder / "analytics"));
}

}  // namespace
}  // namespace engine
