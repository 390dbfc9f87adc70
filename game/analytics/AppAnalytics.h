// The analytics tracker: keeps the run, registration and play-time counters in the preference
// store and reports play events to the design-event and buffered analytics services, and the app's
// activation to the social-network SDK. One tracker lives for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/EventParameters.h"

namespace game {

class AppAnalytics : public engine::Component {
  public:
    // Named ints and texts, held in place: an event is built and sent with no heap.
    using Parameters = engine::EventParameters;

    static constexpr const char* KeyRegDay = "aa_reg_date";
    static constexpr const char* KeySessionsCount = "aa_sessions_count";
    static constexpr const char* KeyPlayTimeSeconds = "aa_playtime_seconds";
    static constexpr const char* KeyLevelStartTotalSeconds = "LevelStartTotalSeconds";

    // The tracker of the run; set when it is created, cleared when it is destroyed.
    static inline AppAnalytics* Instance = nullptr;

    // Starts the tracker once per run: services, counters, play-time clock, "game_start". The
    // tracker component must exist.
    static void Init(int userLevel, int lastLevel);
    static void TrackGameStart();
    // Stores the level start time, then reports "level_start" and sends the buffer.
    static void TrackLevelStart(int levelNumber);
    static void TrackLevelComplete(int levelNumber);
    // The reason is left out of the event when empty.
    static void TrackLevelFail(int levelNumber, std::string_view reason);
    static void TrackLevelRestart(int levelNumber);
    static void TrackOpenMainMenu();
    static void UpdateUserLevel(int level) { _userLevel = level; }
    static void UpdateLastLevel(int level) { _lastLevel = level; }

    // Whole days since the first run, halves rounded to even; 0 without a readable first-run date.
    static int GetDaysInGame();
    // Stores the current whole UTC seconds since 1970 as the level start and saves the store.
    static void SetLevelStartTimer();
    // Wall-clock seconds since the stored level start; 0 when none is stored or it is unreadable.
    static int GetLevelEndTimer();
    // Adds the session and play-time parameters a caller did not set, then sends the event
    // unless the tracker is not started or this is an editor run.
    static void SendEvents(std::string_view eventName, Parameters parameters,
                           bool forceSendBuffered);

    // Stores the first-run date if there is none yet.
    static void RegisterUser();
    // Counts this run in the store and as the session number.
    static void IncrementSession();
    // Reads the stored total play time and starts the clock.
    void LoadPlayTime();
    // Adds the running clock to the total, restarts it and saves the store.
    void SavePlayTime();

    static bool isGameStarted() { return _isGameStarted; }
    static int SessionNumber() { return _sessionNumber; }
    // The total play time including the running clock, in single precision.
    float PlayTimeSeconds() const;

    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void OnSocialSdkInitialized();

    static inline bool _isGameStarted = false;
    static inline int _sessionNumber = 0;
    static inline int _userLevel = 0;
    static inline int _lastLevel = 0;

    float _playTimeSeconds = 0;
    // The engine's monotonic clock when the play-time clock was last started: play time is time
    // that passed, so a device clock set back or forward during the run changes none of it.
    int64_t _lastPlaytimeStartMs = 0;
    // False while the app is paused, so neither the paused interval nor a quit during it counts.
    bool isPlaytimeRunning = false;
};

}  // namespace game
