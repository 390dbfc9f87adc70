/*
 * Builds the play events, adds the shared counters to them and passes them to two event services.
 * A Track method prepares its own parameters and hands them to SendEvents, the common exit, which
 * fills in session, level and play-time values. The counters are static, but the play-time clock
 * belongs to the live component, so Awake must have set Instance before Init can start tracking.
 * The level timer is a start time in the preference store: TrackLevelStart writes it, and the
 * complete and fail events read it back.
 */
#include "game/analytics/AppAnalytics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/services/BufferedEventService.h"
#include "engine/services/DesignEventService.h"
#include "engine/services/SocialSdk.h"
#include "engine/storage/Prefs.h"

namespace game {

using engine::BufferedEventService;
using engine::Clock;
using engine::DateTime;
using engine::DesignEventService;
using engine::SocialSdk;

namespace {

// Holds the same day count that SendEvents adds as "days_in_game"; the events carry it under both
// keys.
constexpr const char* DaysSinceReg = "days since reg";

engine::Prefs& Store() {
    return engine::Engine::Get().prefs();
}

// Nearest int with exact halves going to the even neighbour (the default rounding mode); values
// beyond the int range are clamped and NaN gives 0, so a damaged stored total cannot overflow.
int RoundHalfEven(double value) {
    // NaN compares false with both limits below, so it would reach the cast, which is undefined
    // for it.
    if (std::isnan(value)) return 0;
    // With halves going to even, 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// A dictionary of the level number followed by the level timer, for the level-end events.
AppAnalytics::Parameters LevelEndParameters(int levelNumber, int timeSpent) {
    return {{"level", levelNumber},
            {"time_spent", timeSpent},
            {DaysSinceReg, AppAnalytics::GetDaysInGame()}};
}

}  // namespace

// ----- component -----

void AppAnalytics::Awake() {
    // A second tracker removes its own object and leaves Instance alone, so the first one keeps
    // its clock and counters.
    if (Instance && Instance != this) {
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().engine().DontDestroyOnLoad(&gameObject());
}

void AppAnalytics::OnDestroy() {
    // A duplicate destroyed by Awake also arrives here and must not reset the state of the live
    // tracker.
    if (Instance != this) return;
    // The tracker lives as long as the run, so its end is the end of the run's state too.
    Instance = nullptr;
    // With the flag cleared, Init can run again once another tracker has awoken.
    _isGameStarted = false;
    _sessionNumber = 0;
    _userLevel = 0;
    _lastLevel = 0;
}

void AppAnalytics::OnApplicationPause(bool isPaused) {
    // Before Init the stored total has not been loaded, and saving now would overwrite it with 0.
    if (!_isGameStarted) return;
    if (isPaused) {
        // The save comes before the flag is cleared, because PlayTimeSeconds adds the current
        // interval only while the clock runs.
        SavePlayTime();
        isPlaytimeRunning = false;
    } else {
        // The clock restarts from the moment of resuming, which leaves the paused interval out of
        // the total.
        _lastPlaytimeStartMs = Clock::MonotonicMs();
        isPlaytimeRunning = true;
    }
}

void AppAnalytics::OnApplicationQuit() {
    // Before Init the clock has not started: there is no play time to add.
    if (_isGameStarted) SavePlayTime();
    BufferedEventService::OnApplicationQuit();
}

// ----- start-up and counters -----

void AppAnalytics::Init(int userLevel, int lastLevel) {
    // A repeated call changes nothing, not even the levels; UpdateUserLevel and UpdateLastLevel
    // are the way to change those during the run.
    if (_isGameStarted) return;
    if (!Instance) {
        engine::Log::Error("AppAnalytics.Init: no AppAnalytics object exists; nothing is tracked");
        return;
    }
    DesignEventService::Initialize();
    BufferedEventService::Initialize();
    if (SocialSdk::isInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        // Activation then waits for the callback; no step below depends on its outcome.
        SocialSdk::Initialize(&OnSocialSdkInitialized);
    }
    // The levels, registration date, session number and play time are all set before
    // TrackGameStart, since "game_start" reports every one of them.
    _userLevel = userLevel;
    _lastLevel = lastLevel;
    RegisterUser();
    IncrementSession();
    Instance->LoadPlayTime();
    // Must be set before TrackGameStart, because SendEvents drops events while it is false.
    _isGameStarted = true;
    TrackGameStart();
}

// The callback can also follow a failed start of the SDK, so the state is asked again before
// activating.
void AppAnalytics::OnSocialSdkInitialized() {
    if (SocialSdk::isInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        engine::Log::Error("Failed to initialize the social-network SDK");
    }
}

// An existing date is left alone, as the days in game are counted from it.
void AppAnalytics::RegisterUser() {
    if (!Store().HasKey(KeyRegDay))
        Store().SetString(KeyRegDay, Clock::UtcNow().ToRoundTripString());
}

void AppAnalytics::IncrementSession() {
    // The count stays at its largest value rather than overflowing.
    const int previous = Store().GetInt(KeySessionsCount, 0);
    _sessionNumber = previous < std::numeric_limits<int>::max() ? previous + 1 : previous;
    Store().SetInt(KeySessionsCount, _sessionNumber);
}

// The stored total becomes the base, and the time since this moment is added on top of it by
// PlayTimeSeconds.
void AppAnalytics::LoadPlayTime() {
    _playTimeSeconds = Store().GetFloat(KeyPlayTimeSeconds, 0);
    _lastPlaytimeStartMs = Clock::MonotonicMs();
    isPlaytimeRunning = true;
}

float AppAnalytics::PlayTimeSeconds() const {
    // While the clock is stopped the base is already complete, since the pause saved the last
    // interval into it.
    if (!isPlaytimeRunning) return _playTimeSeconds;
    // With a base of 120 s, a start at 5000 ms and a clock now at 8500 ms, the result is 123.5 s.
    const int64_t elapsedMs = Clock::MonotonicMs() - _lastPlaytimeStartMs;
    return _playTimeSeconds + static_cast<float>(static_cast<double>(elapsedMs) / 1000.0);
}

// Folds the running interval into the base. During a pause PlayTimeSeconds returns the base
// unchanged, so a quit at that point adds nothing.
void AppAnalytics::SavePlayTime() {
    _playTimeSeconds = PlayTimeSeconds();
    // Restarting the clock keeps a later save from adding the same interval a second time.
    _lastPlaytimeStartMs = Clock::MonotonicMs();
    Store().SetFloat(KeyPlayTimeSeconds, _playTimeSeconds);
    Store().Save();
}

// ----- timers -----

int AppAnalytics::GetDaysInGame() {
    // The time is read once and doubles as the fallback date, which makes the difference exactly 0
    // when there is no usable registration.
    const DateTime now = Clock::UtcNow();
    DateTime registered = now;
    // An absent or unreadable date counts as a registration now.
    if (auto parsed = DateTime::ParseRoundTrip(Store().GetStringView(KeyRegDay))) {
        registered = *parsed;
    }
    // Rounded rather than cut: 13 hours after registration already count as 1 day, while exactly
    // 12 hours give 0 and exactly 36 hours give 2.
    return RoundHalfEven(static_cast<float>(now.DaysSince(registered)));
}

void AppAnalytics::SetLevelStartTimer() {
    // A ten-digit number: short enough for the string's own room, so nothing is allocated.
    Store().SetString(KeyLevelStartTotalSeconds, engine::FormatInt(Clock::UtcNow().UnixSeconds()));
    Store().Save();
}

// Works from a stored wall-clock time, so the result spans pauses and restarts of the app, unlike
// the play-time clock. A start of 1000 read at 1090 gives 90. The stored start is not cleared, so
// a second end event measures from the same moment.
int AppAnalytics::GetLevelEndTimer() {
    const std::string_view text = Store().GetStringView(KeyLevelStartTotalSeconds);
    int64_t start = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
    // The whole text has to be a number: for "12x" the parse stops at the x, short of the end, and
    // the result is 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return RoundHalfEven(static_cast<double>(Clock::UtcNow().UnixSeconds() - start));
}

// ----- events -----

void AppAnalytics::TrackGameStart() {
    SendEvents("game_start", {{"count", _sessionNumber}, {DaysSinceReg, GetDaysInGame()}}, false);
}

void AppAnalytics::TrackLevelStart(int levelNumber) {
    SetLevelStartTimer();
    SendEvents("level_start", {{"level", levelNumber}, {DaysSinceReg, GetDaysInGame()}}, true);
}

void AppAnalytics::TrackLevelComplete(int levelNumber) {
    const int timeSpent = GetLevelEndTimer();
    SendEvents("level_complete", LevelEndParameters(levelNumber, timeSpent), true);
}

void AppAnalytics::TrackLevelFail(int levelNumber, std::string_view reason) {
    const int timeSpent = GetLevelEndTimer();
    Parameters parameters = LevelEndParameters(levelNumber, timeSpent);
    if (!reason.empty()) parameters.Set("reason", reason);
    SendEvents("level_fail", parameters, false);
}

void AppAnalytics::TrackLevelRestart(int levelNumber) {
    // The level timer is left as it is; it starts afresh with the next TrackLevelStart.
    SendEvents("level_restart", {{"level", levelNumber}, {DaysSinceReg, GetDaysInGame()}}, false);
}

void AppAnalytics::TrackOpenMainMenu() {
    SendEvents("main_menu", {{DaysSinceReg, GetDaysInGame()}}, false);
}

// Takes the parameters by value, so the additions here do not reach the caller's own set. A value
// that the caller did set wins over the shared one.
void AppAnalytics::SendEvents(std::string_view eventName, Parameters parameters,
                              bool forceSendBuffered) {
    parameters.SetIfMissing("days_in_game", GetDaysInGame());
    parameters.SetIfMissing("session_number", _sessionNumber);
    parameters.SetIfMissing("user_level", _userLevel);
    parameters.SetIfMissing("last_level", _lastLevel);
    // Without a live tracker there is no clock to ask, and the play time is given as 0.
    const float playTime = Instance ? Instance->PlayTimeSeconds() : 0.0f;
    parameters.SetIfMissing("total_playtime_sec", RoundHalfEven(playTime));
    // Minutes come from the unrounded seconds and are rounded separately: 100 s is reported as 100
    // and as 2 minutes.
    parameters.SetIfMissing("total_playtime_min", RoundHalfEven(playTime / 60.0f));

    if (engine::Engine::Get().config().isEditorRun || !_isGameStarted) return;
    BufferedEventService::ReportEvent(eventName, parameters);
    // Comes after ReportEvent so that this event is in the buffer being sent.
    if (forceSendBuffered) BufferedEventService::SendEventsBuffer();
    DesignEventService::AddDesignEvent(eventName, parameters);
}

}  // namespace game
