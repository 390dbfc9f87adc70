// The analytics tracker: its counters in the preference store, the events it sends with their
// parameters, its play-time clock across pause, resume and quit, and silence in an editor run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/BufferedEventService.h"
#include "engine/services/DesignEventService.h"
#include "engine/services/SocialSdk.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/analytics/AppAnalytics.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::BufferedEventService;
using engine::DateTime;
using engine::DesignEventService;
using engine::SocialSdk;
using Json = nlohmann::ordered_json;

// The fake clock advances in seconds, so tests multiply by this to move it by hours.
constexpr double Hour = 3600;

// Returns the file's lines without their newlines. A file that does not exist gives an empty list,
// because the first getline fails at once. Binary mode leaves the bytes untranslated, which the
// exact-text comparison of event lines depends on.
std::vector<std::string> ReadRawLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string text; std::getline(in, text);) lines.push_back(text);
    return lines;
}

// Parses one JSON value per line. A line that does not parse fails the running test and is left
// out, so the indexes of later lines shift down by one.
std::vector<Json> ReadLines(const fs::path& file) {
    std::vector<Json> lines;
    for (const std::string& text : ReadRawLines(file)) {
        std::string error;
        auto parsed = engine::ParseJson(text, &error);
        EXPECT_TRUE(parsed) << file << ": " << error;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

// An ordered dictionary from key-value pairs, to compare whole parameter sets with their order.
Json Ordered(std::initializer_list<std::pair<const char*, Json>> items) {
    // The ordered JSON type keeps keys in the order of insertion, so the order of the braces in a
    // test is the order the dump must show.
    Json object = Json::object();
    for (const auto& [key, value] : items) object[key] = value;
    return object;
}

// The three services keep their state in statics that outlive an engine, so buffered events would
// otherwise leak from one test, or one simulated run, into the next.
void ResetServices() {
    DesignEventService::ResetForTest();
    BufferedEventService::ResetForTest();
    SocialSdk::ResetForTest();
}

// Runs the tracker against real files in a folder of its own and a clock that moves when the test
// moves it. What a test reads comes from two places: prefs() is the live store in memory, while
// SavedPrefs() and the line readers show what has reached the disk. The difference between them is
// how the tests check when something is flushed.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes that run side by side out of each
        // other's files.
        folder = fs::temp_directory_path() / ("pickfall-analytics-" + std::string(info->name()) +
                                              "-" + std::to_string(::getpid()));
        // A killed run can leave its folder behind, and a later process may get the same id, so
        // old counters are removed before use.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The data folder must be set before StartRun, which loads the preference store from it.
        engine::Storage::SetDataFolder(folder);
        ResetServices();
        StartRun();
    }
    void TearDown() override {
        // The engine goes first, while the data folder it works with still exists; the folder is
        // deleted last.
        engine.reset();
        ResetServices();
        engine::Storage::SetDataFolder({});
        fs::remove_all(folder);
    }

    // A new run of the app: a fresh engine over the saved preference store.
    void StartRun(engine::EngineConfig config = {}) {
        // The old engine is destroyed before the services are reset, so nothing of the previous
        // run is alive to touch their fresh state. The clock and the folder are left alone: time
        // and saved files carry over from one run to the next, as on a device.
        engine.reset();
        ResetServices();
        engine.emplace(config);
        engine->prefs().Load();
    }
    // The tracker registers itself while it is being added, so AppAnalytics::Instance is set when
    // this returns and Init can follow without a frame in between.
    AppAnalytics* CreateTracker() {
        return engine->CreateObject("AppAnalytics")->AddComponent<AppAnalytics>();
    }
    engine::Prefs& prefs() { return engine->prefs(); }
    // The preference store as saved on disk.
    engine::Prefs SavedPrefs() const {
        // A separate store loaded from the file sees what was saved and none of the engine's
        // unsaved changes.
        engine::Prefs saved;
        saved.Load();
        return saved;
    }
    std::vector<Json> DesignLines() const { return ReadLines(DesignEventService::FilePath()); }
    std::vector<Json> BufferedLines() const { return ReadLines(BufferedEventService::FilePath()); }
    // Gives the parameters of the newest design event, or a null value when no event was written,
    // so a comparison with an expected number fails instead of reading past the end.
    Json LastDesignParams() const {
        auto lines = DesignLines();
        return lines.empty() ? Json() : lines.back()["params"];
    }

    fs::path folder;
    // Declared before the engine, so it is constructed earlier and destroyed later than the engine
    // whose time it supplies.
    engine::FakeClock clock;
    // Optional so that StartRun can destroy and rebuild it in the middle of a test.
    std::optional<engine::Engine> engine;
};

TEST_F(AnalyticsTest, RegisteredForContent) {
    engine::TypeRegistry registry;
    RegisterAnalyticsTypes(registry);
    auto component = registry.CreateComponent("AppAnalytics");
    // The cast yields null both for a component of another type and for a name the registry does
    // not know, so one check covers both failures.
    EXPECT_NE(dynamic_cast<AppAnalytics*>(component.get()), nullptr);
}

TEST_F(AnalyticsTest, FirstRunRegistersCountsAndReportsGameStart) {
    AppAnalytics* tracker = CreateTracker();
    EXPECT_EQ(AppAnalytics::Instance, tracker);
    // The test never asks for this; the tracker marks its own object, so that a scene change does
    // not end the tracking.
    EXPECT_TRUE(tracker->gameObject().isKeptAcrossLoads());

    AppAnalytics::Init(3, 2);

    EXPECT_TRUE(AppAnalytics::isGameStarted());
    // This is the moment at which the fake clock starts, written in the round-trip format with
    // seven decimals and a Z for UTC.
    EXPECT_EQ(prefs().GetString(AppAnalytics::KeyRegDay), "2024-01-01T00:00:00.0000000Z");
    EXPECT_EQ(prefs().GetInt(AppAnalytics::KeySessionsCount), 1);
    EXPECT_FALSE(fs::exists(engine::Prefs::FilePath()));  // the counters are not flushed yet

    // Here "count" and "session_number" both show the run counter, and the two levels are the
    // arguments of Init. The event's own two parameters come before the six common ones.
    const Json expected = Ordered({{"count", 1},
                                   {"days since reg", 0},
                                   {"days_in_game", 0},
                                   {"session_number", 1},
                                   {"user_level", 3},
                                   {"last_level", 2},
                                   {"total_playtime_sec", 0},
                                   {"total_playtime_min", 0}});
    const auto design = DesignLines();
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["event"], "game_start");
    EXPECT_EQ(design[0]["time"], "2024-01-01T00:00:00.0000000Z");
    EXPECT_EQ(design[0]["params"].dump(), expected.dump());  // dump compares the order too

    // "game_start" waits in the buffered service until something sends the buffer.
    EXPECT_FALSE(fs::exists(BufferedEventService::FilePath()));
    EXPECT_EQ(BufferedEventService::BufferedCount(), 1u);
    const auto social = ReadLines(SocialSdk::FilePath());
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0]["event"], "activate_app");
}

TEST_F(AnalyticsTest, SecondInitInTheSameRunChangesNothing) {
    CreateTracker();
    AppAnalytics::Init(3, 2);
    // Fifty hours is more than two days, so a registration date written again by the second Init
    // would differ from the first one.
    clock.Advance(50 * Hour);
    AppAnalytics::Init(9, 8);

    EXPECT_EQ(prefs().GetInt(AppAnalytics::KeySessionsCount), 1);
    EXPECT_EQ(prefs().GetString(AppAnalytics::KeyRegDay), "2024-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DesignLines().size(), 1u);
    EXPECT_EQ(ReadLines(SocialSdk::FilePath()).size(), 1u);
    EXPECT_EQ(BufferedEventService::BufferedCount(), 1u);

    // A new event shows which levels the tracker holds: still 3 and 2 from the first Init, not 9
    // and 8.
    AppAnalytics::TrackOpenMainMenu();
    EXPECT_EQ(LastDesignParams()["user_level"], 3);
    EXPECT_EQ(LastDesignParams()["last_level"], 2);
}

TEST_F(AnalyticsTest, LaterRunKeepsRegistrationAndCountsOnFromTheSavedStore) {
    CreateTracker();
    AppAnalytics::Init(1, 0);
    clock.Advance(100);
    engine->NotifyQuit();  // saves 100 s of play time and the store

    // The first engine still exists during these 36 hours, but its play time was closed at the
    // quit, so the next run starts from 100 s.
    clock.Advance(36 * Hour);
    StartRun();
    CreateTracker();
    AppAnalytics::Init(5, 4);

    EXPECT_EQ(prefs().GetString(AppAnalytics::KeyRegDay), "2024-01-01T00:00:00.0000000Z");
    EXPECT_EQ(AppAnalytics::SessionNumber(), 2);
    const Json params = LastDesignParams();
    EXPECT_EQ(params["count"], 2);
    // The registration lies 36 hours and 100 seconds back, about 1.501 days, which rounds to 2.
    EXPECT_EQ(params["days since reg"], 2);
    EXPECT_EQ(params["days_in_game"], 2);
    EXPECT_EQ(params["session_number"], 2);
    // No time has passed since the second Init, so the total is exactly what the first run saved.
    EXPECT_EQ(params["total_playtime_sec"], 100);
    EXPECT_EQ(params["total_playtime_min"], 2);  // 1.67 minutes
}

TEST_F(AnalyticsTest, TheRunCounterStopsAtItsLargestValue) {
    // One more run would overflow a signed int, which is undefined behaviour in C++, so the
    // counter has to stay at the limit.
    prefs().SetInt(AppAnalytics::KeySessionsCount, std::numeric_limits<int>::max());
    CreateTracker();
    AppAnalytics::Init(1, 0);
    EXPECT_EQ(AppAnalytics::SessionNumber(), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().GetInt(AppAnalytics::KeySessionsCount), std::numeric_limits<int>::max());
}

// Days are the elapsed time divided by 24 hours and rounded, with an exact half going to the even
// neighbour: 36 h is 1.5 and gives 2, 60 h is 2.5 and also gives 2, 84 h is 3.5 and gives 4. At 61
// h the value is 2.54, no longer a half, and gives 3. No tracker is created, so the function works
// from the store and the clock alone.
TEST_F(AnalyticsTest, DaysInGameRoundHalvesToEven) {
    struct Case {
        const char* name;
        std::optional<double> hoursAgo;  // none: no registration stored
        int days;
    };
    const Case cases[] = {
        {"same instant", 0, 0},      {"just under half a day", 11.99, 0},
        {"half a day", 12, 0},       {"36 hours", 36, 2},
        {"60 hours", 60, 2},         {"84 hours", 84, 4},
        {"61 hours", 61, 3},         {"clock set back 36 hours", -36, -2},
        {"absent", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Removing the key first keeps the previous case's date from showing through in the case
        // that stores none.
        prefs().DeleteKey(AppAnalytics::KeyRegDay);
        if (c.hoursAgo) {
            // A negative hoursAgo turns into a date in the future: -36 adds 129600 seconds to now,
            // and the result is -1.5 days, rounded to -2.
            prefs().SetString(AppAnalytics::KeyRegDay,
                              clock.Utc().AddSeconds(-*c.hoursAgo * Hour).ToRoundTripString());
        }
        EXPECT_EQ(AppAnalytics::GetDaysInGame(), c.days) << c.name;
    }
    // An offset is converted: 36 hours before in UTC, only 24 by the local clock reading.
    prefs().SetString(AppAnalytics::KeyRegDay, "2023-12-31T00:00:00+12:00");
    // Midnight at +12:00 is noon UTC on 30 December, 36 hours before the clock's 1 January, so 1.5
    // days round to 2. Ignoring the offset would give 1.
    EXPECT_EQ(AppAnalytics::GetDaysInGame(), 2);
    prefs().SetString(AppAnalytics::KeyRegDay, "not a date");
    // A date that cannot be parsed counts like a missing one.
    EXPECT_EQ(AppAnalytics::GetDaysInGame(), 0);
}

TEST_F(AnalyticsTest, LevelFailCarriesTheReasonOnlyWhenGiven) {
    CreateTracker();
    AppAnalytics::Init(4, 3);
    AppAnalytics::TrackLevelStart(4);
    clock.Advance(12);
    // An empty reason means that none was given: the "reason" key is left out rather than written
    // as an empty string.
    AppAnalytics::TrackLevelFail(4, "");
    // Twelve seconds are 0.2 minutes, which rounds to 0.
    const Json common = Ordered({{"days_in_game", 0},
                                 {"session_number", 1},
                                 {"user_level", 4},
                                 {"last_level", 3},
                                 {"total_playtime_sec", 12},
                                 {"total_playtime_min", 0}});
    Json expected = Ordered({{"level", 4}, {"time_spent", 12}, {"days since reg", 0}});
    for (const auto& item : common.items()) expected[item.key()] = item.value();
    EXPECT_EQ(LastDesignParams().dump(), expected.dump());

    // The level end before this one did not clear the stored start, so a second end at the same
    // instant reports 12 seconds again.
    AppAnalytics::TrackLevelFail(4, "failed reason");
    Json withReason = Ordered(
        {{"level", 4}, {"time_spent", 12}, {"days since reg", 0}, {"reason", "failed reason"}});
    for (const auto& item : common.items()) withReason[item.key()] = item.value();
    EXPECT_EQ(LastDesignParams().dump(), withReason.dump());

    // A failure does not send the buffer: only the level start's flush has reached the file.
    EXPECT_EQ(BufferedLines().size(), 2u);
    // The file holds game_start and level_start; the two failures are still waiting in memory.
    EXPECT_EQ(BufferedEventService::BufferedCount(), 2u);
}

// Every event the game sends, as the exact text of its line in both services' files: the compact
// dump of {"time","event","params"}, the event's own parameters first in their order, then the
// common ones.
TEST_F(AnalyticsTest, EachEventIsWrittenAsTheDumpOfItsLine) {
    CreateTracker();
    AppAnalytics::Init(3, 2);
    // Holds the characters that break a naive writer: a quote, a backslash, a newline that would
    // split the record in two, a control byte, a valid two-byte UTF-8 letter and a byte that is
    // not valid UTF-8. The library's default dump throws on that last one, so the expected text
    // has to come from engine::DumpCompact.
    const std::string oddReason = "a \"quoted\" \\ reason\n\x01 \xC3\xA9 and bad \xff";
    struct Case {
        const char* event;
        std::function<void()> track;
        Json own;
    };
    // The cases run in order, 61 seconds apart, and share one level start, tracked by the first.
    // So time_spent grows from 61 to 122 to 183, although the level was completed in between.
    // Level -7 shows that the number is passed on unchecked.
    const Case cases[] = {
        {"level_start", [] { AppAnalytics::TrackLevelStart(3); },
         Ordered({{"level", 3}, {"days since reg", 0}})},
        {"level_complete", [] { AppAnalytics::TrackLevelComplete(3); },
         Ordered({{"level", 3}, {"time_spent", 61}, {"days since reg", 0}})},
        {"level_fail", [&] { AppAnalytics::TrackLevelFail(3, oddReason); },
         Ordered(
             {{"level", 3}, {"time_spent", 122}, {"days since reg", 0}, {"reason", oddReason}})},
        {"level_fail", [] { AppAnalytics::TrackLevelFail(3, ""); },
         Ordered({{"level", 3}, {"time_spent", 183}, {"days since reg", 0}})},
        {"level_restart", [] { AppAnalytics::TrackLevelRestart(-7); },
         Ordered({{"level", -7}, {"days since reg", 0}})},
        {"main_menu", [] { AppAnalytics::TrackOpenMainMenu(); }, Ordered({{"days since reg", 0}})},
    };
    // Builds the expected text of one event. It stamps the current fake time, so it must be called
    // before the clock moves on. The parameters come by value, so a case's own set stays
    // unchanged.
    const auto line = [&](const char* event, Json params, int playSeconds) {
        params["days_in_game"] = 0;
        params["session_number"] = 1;
        params["user_level"] = 3;
        params["last_level"] = 2;
        params["total_playtime_sec"] = playSeconds;
        // Integer division agrees with the tracker's rounding here because the largest total, 366
        // seconds, is just 6 seconds over a whole minute.
        params["total_playtime_min"] = playSeconds / 60;
        Json object = Json::object();
        object["time"] = clock.Utc().ToRoundTripString();
        object["event"] = event;
        object["params"] = std::move(params);
        return engine::DumpCompact(object);
    };
    std::vector<std::string> expected = {
        line("game_start", Ordered({{"count", 1}, {"days since reg", 0}}), 0)};
    for (const Case& c : cases) {
        clock.Advance(61);
        c.track();
        // The list already holds game_start, so its size before the push is the number of
        // 61-second steps taken: 1 for the first case, 6 for the last, hence 61 to 366 seconds.
        expected.push_back(line(c.event, c.own, 61 * static_cast<int>(expected.size())));
    }
    EXPECT_EQ(ReadRawLines(DesignEventService::FilePath()), expected);
    // Events after the last flush are still in memory; the quit writes them, and then both files
    // must match line for line.
    engine->NotifyQuit();
    EXPECT_EQ(ReadRawLines(BufferedEventService::FilePath()), expected);
}

TEST_F(AnalyticsTest, PlayTimeCountsOnlyWhileNotPaused) {
    AppAnalytics* tracker = CreateTracker();
    engine->NotifyPause(true);  // before Init: ignored
    // A resume before Init must not start the play clock either, so no total is stored.
    engine->NotifyPause(false);
    EXPECT_FALSE(prefs().HasKey(AppAnalytics::KeyPlayTimeSeconds));

    AppAnalytics::Init(1, 0);
    clock.Advance(10);
    engine->NotifyPause(true);
    // Pausing adds the running interval to the total and saves it at once. The default of -1 tells
    // a missing key from a stored zero. The totals in this test are exactly representable as
    // floats, so they can be compared for equality.
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 10.0f);

    clock.Advance(100);  // paused: not play time
    // During a pause the total stands still at the stored value.
    EXPECT_EQ(tracker->PlayTimeSeconds(), 10.0f);
    engine->NotifyPause(false);
    clock.Advance(5.5);
    AppAnalytics::TrackOpenMainMenu();
    EXPECT_EQ(LastDesignParams()["total_playtime_sec"], 16);  // 15.5 rounds to even
    clock.Advance(1);
    AppAnalytics::TrackOpenMainMenu();
    EXPECT_EQ(LastDesignParams()["total_playtime_sec"], 16);  // 16.5 rounds to even too

    // A save while the clock runs does not count the same interval again later.
    clock.Advance(2);
    // The total so far is 10 + 5.5 + 1 + 2 = 18.5. Saving has to restart the interval from now;
    // otherwise the 1.5 seconds that follow would be added to time already counted.
    tracker->SavePlayTime();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 18.5f);
    clock.Advance(1.5);
    EXPECT_EQ(tracker->PlayTimeSeconds(), 20.0f);

    // A quit during a pause adds neither the paused time nor the time before the pause again.
    engine->NotifyPause(true);
    clock.Advance(50);
    engine->NotifyQuit();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 20.0f);
}

TEST_F(AnalyticsTest, QuitSavesPlayTimeAndSendsTheBuffer) {
    CreateTracker();
    AppAnalytics::Init(1, 0);
    clock.Advance(42);
    AppAnalytics::TrackLevelRestart(1);
    // A level restart is buffered without being sent, so there is no file until the quit.
    EXPECT_FALSE(fs::exists(BufferedEventService::FilePath()));

    engine->NotifyQuit();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 42.0f);
    EXPECT_EQ(SavedPrefs().GetInt(AppAnalytics::KeySessionsCount), 1);
    const auto buffered = BufferedLines();
    ASSERT_EQ(buffered.size(), 2u);
    EXPECT_EQ(buffered[0]["event"], "game_start");
    EXPECT_EQ(buffered[1]["event"], "level_restart");
    // The parameters were fixed when the event was tracked, not when the buffer was sent.
    EXPECT_EQ(buffered[1]["params"]["total_playtime_sec"], 42);
}

// The quit still writes the store, so the 75 set in memory reaches the disk, but with no play
// clock started nothing is added to it.
TEST_F(AnalyticsTest, QuitBeforeInitStoresNoPlayTime) {
    CreateTracker();
    prefs().SetFloat(AppAnalytics::KeyPlayTimeSeconds, 75);
    engine->NotifyQuit();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 75.0f);
}

// The device clock set back or forward during a run changes no play time: only time that passed.
TEST_F(AnalyticsTest, PlayTimeIgnoresChangesOfTheDeviceClock) {
    AppAnalytics* tracker = CreateTracker();
    AppAnalytics::Init(1, 0);
    clock.Advance(5);
    // SetUtc moves the calendar time alone, while Advance lets time pass. A total taken from
    // calendar differences would go down by ten days here; the correct one is 5 + 2 = 7.
    clock.SetUtc(clock.Utc().AddSeconds(-10 * 24 * Hour));
    clock.Advance(2);
    AppAnalytics::TrackOpenMainMenu();
    EXPECT_EQ(LastDesignParams()["total_playtime_sec"], 7);
    tracker->SavePlayTime();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 7.0f);

    clock.SetUtc(clock.Utc().AddSeconds(3 * 24 * Hour));
    // One more second makes 8, and the jump of three days forward adds nothing.
    clock.Advance(1);
    engine->NotifyPause(true);
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 8.0f);
    clock.SetUtc(clock.Utc().AddSeconds(-Hour));  // while paused
    engine->NotifyPause(false);
    // The clock change during the pause has no effect on the resumed interval: 8 + 4 = 12.
    clock.Advance(4);
    engine->NotifyQuit();
    EXPECT_EQ(SavedPrefs().GetFloat(AppAnalytics::KeyPlayTimeSeconds, -1), 12.0f);
}

TEST_F(AnalyticsTest, TimeSpentIsWallClockSinceTheLevelStart) {
    CreateTracker();
    AppAnalytics::Init(2, 1);
    // This fraction separates the two roundings: the level start is cut to second 0, while the
    // play time of 0.75 s rounds up to 1.
    clock.Advance(0.75);
    AppAnalytics::TrackLevelStart(2);
    // The start is stored as whole Unix seconds and saved at once.
    const std::string stored = std::to_string(clock.Utc().UnixSeconds());
    EXPECT_EQ(SavedPrefs().GetString(AppAnalytics::KeyLevelStartTotalSeconds), stored);
    auto buffered = BufferedLines();  // a level start sends the buffer
    ASSERT_EQ(buffered.size(), 2u);
    EXPECT_EQ(buffered[1]["params"].dump(), Ordered({{"level", 2},
                                                     {"days since reg", 0},
                                                     {"days_in_game", 0},
                                                     {"session_number", 1},
                                                     {"user_level", 2},
                                                     {"last_level", 1},
                                                     {"total_playtime_sec", 1},
                                                     {"total_playtime_min", 0}})
                                                .dump());

    clock.Advance(30);
    engine->NotifyPause(true);
    clock.Advance(60);  // paused time counts for the level timer
    engine->NotifyPause(false);
    clock.Advance(0.9);
    AppAnalytics::TrackLevelComplete(2);

    const Json params = LastDesignParams();
    // Subtracting the exact times would give 90.9 and so 90; cutting each end to whole seconds
    // first gives 91 - 0 = 91.
    EXPECT_EQ(DesignLines().back()["event"], "level_complete");
    // Both ends in whole seconds: now is 91.65 s in, the start was stored as second 0.
    EXPECT_EQ(params["time_spent"], 91);
    EXPECT_EQ(params["total_playtime_sec"], 32);  // 0.75 + 30 + 0.9: the pause is not play time
    // Completing a level sends the buffer as well, so its line is already in the file.
    EXPECT_EQ(BufferedLines().size(), 3u);

    // A level end with no stored start, or a damaged one, counts 0 seconds.
    prefs().DeleteKey(AppAnalytics::KeyLevelStartTotalSeconds);
    EXPECT_EQ(AppAnalytics::GetLevelEndTimer(), 0);
    // The text has to be a number as a whole. Reading the leading 12 as a start time would report
    // decades of play.
    prefs().SetString(AppAnalytics::KeyLevelStartTotalSeconds, "12x");
    EXPECT_EQ(AppAnalytics::GetLevelEndTimer(), 0);
}

TEST_F(AnalyticsTest, EditorRunKeepsTheCountersButSendsNothing) {
    // Replaces the normal engine from SetUp with one that is marked as an editor run.
    StartRun(engine::EngineConfig{.isEditorRun = true});
    CreateTracker();
    AppAnalytics::Init(3, 2);
    clock.Advance(20);
    AppAnalytics::TrackLevelStart(3);
    AppAnalytics::TrackLevelComplete(3);
    AppAnalytics::TrackLevelFail(3, "failed reason");
    AppAnalytics::TrackLevelRestart(3);
    AppAnalytics::TrackOpenMainMenu();
    engine->NotifyQuit();

    EXPECT_TRUE(AppAnalytics::isGameStarted());
    const engine::Prefs saved = SavedPrefs();
    EXPECT_EQ(saved.GetInt(AppAnalytics::KeySessionsCount), 1);
    EXPECT_EQ(saved.GetString(AppAnalytics::KeyRegDay), "2024-01-01T00:00:00.0000000Z");
    // The play clock runs as usual: the 20 seconds before the first event are saved at the quit.
    EXPECT_EQ(saved.GetFloat(AppAnalytics::KeyPlayTimeSeconds), 20.0f);
    EXPECT_TRUE(saved.HasKey(AppAnalytics::KeyLevelStartTotalSeconds));
    EXPECT_EQ(BufferedEventService::BufferedCount(), 0u);
    // Checking the folder covers the files of the services together: none of them wrote there.
    EXPECT_FALSE(fs::exists(folder / "analytics"));
}

TEST_F(AnalyticsTest, EventsBeforeInitAreNotSent) {
    CreateTracker();
    // A tracker exists here, so what holds the events back is the missing Init.
    AppAnalytics::TrackLevelRestart(1);
    AppAnalytics::TrackOpenMainMenu();
    EXPECT_FALSE(fs::exists(folder / "analytics"));
    EXPECT_EQ(BufferedEventService::BufferedCount(), 0u);
}

TEST_F(AnalyticsTest, CallerParametersWinOverTheCommonOnes) {
    CreateTracker();
    AppAnalytics::Init(3, 2);
    // A common key that the caller already set keeps the caller's value and its place, so
    // user_level stays first with 99 instead of Init's 3.
    AppAnalytics::SendEvents("custom", {{"user_level", 99}, {"extra", "x"}}, false);
    EXPECT_EQ(LastDesignParams().dump(), Ordered({{"user_level", 99},
                                                  {"extra", "x"},
                                                  {"days_in_game", 0},
                                                  {"session_number", 1},
                                                  {"last_level", 2},
                                                  {"total_playtime_sec", 0},
                                                  {"total_playtime_min", 0}})
                                             .dump());
    AppAnalytics::SendEvents("no parameters", {}, false);
    // Six is the number of common parameters. "days since reg" is not one of them; the events that
    // carry it add it themselves.
    EXPECT_EQ(LastDesignParams().size(), 6u);
}

TEST_F(AnalyticsTest, ASecondTrackerDestroysItsOwnObject) {
    AppAnalytics* first = CreateTracker();
    engine::GameObject* second = engine->CreateObject("AppAnalytics (2)");
    second->AddComponent<AppAnalytics>();
    EXPECT_EQ(AppAnalytics::Instance, first);
    // The duplicate schedules its own removal while it is being added, but its object can still be
    // found until a frame has run.
    EXPECT_TRUE(second->isDestroyPending());
    engine->Frame(1.0f / 30);
    EXPECT_EQ(engine->Find("AppAnalytics (2)"), nullptr);
    // Destroying the duplicate must not clear the pointer to the first tracker.
    EXPECT_EQ(AppAnalytics::Instance, first);
}

TEST_F(AnalyticsTest, InitWithoutTrackerLogsAndWaitsForOne) {
    engine::LogCapture log;
    AppAnalytics::Init(1, 0);
    // Without a tracker Init reports one error and changes nothing, so the run is not counted and
    // a later Init can still do its full work.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_FALSE(AppAnalytics::isGameStarted());
    EXPECT_FALSE(prefs().HasKey(AppAnalytics::KeySessionsCount));

    CreateTracker();
    AppAnalytics::Init(1, 0);
    EXPECT_TRUE(AppAnalytics::isGameStarted());
    EXPECT_EQ(DesignLines().size(), 1u);
}

TEST_F(AnalyticsTest, SocialSdkFailureIsLoggedAndTrackingGoesOn) {
    // A plain file takes the name of the folder the services write into, so that folder cannot be
    // created. The temporary stream closes at the end of the statement, which puts the file on
    // disk before Init.
    std::ofstream(folder / "analytics") << "not a folder";
    engine::LogCapture log;
    CreateTracker();
    AppAnalytics::Init(1, 0);
    EXPECT_TRUE(log.Contains("Failed to initialize the social-network SDK"));
    EXPECT_TRUE(AppAnalytics::isGameStarted());
    // The counters are kept even though the SDK could not start.
    EXPECT_EQ(prefs().GetInt(AppAnalytics::KeySessionsCount), 1);
}

}  // namespace
}  // namespace game
