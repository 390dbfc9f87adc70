// One run of the program's frames, a step at a time: scripted input and the built-in player
// before each frame, the frame itself, and the ends a run can have (the frame limit, the awaited
// event, the level count, a quit). The desktop loop and the browser's animation frames both call
// Step, so both run the same frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

class Autoplay;
class LiveReload;
class ScriptPlayer;
class SessionRecorder;

// What a way of running (headless, offscreen, window, page) does around each engine frame.
struct FrameDriver {
    enum class Start { Run, Skip, Stop };
    // Before the frame: run it, skip this step (no frame is due yet, or the game is paused), or
    // stop the run (the window was closed).
    std::function<Start(bool isLastFrame)> begin = [](bool) { return Start::Run; };
    // The frame time to run the frame with.
    std::function<float()> frameTime;
    // After the frame: present it, wait for the frame cap.
    std::function<void()> end = [] {};
};

class FrameRun {
  public:
    FrameRun(engine::Engine& engine, const Options& options, int64_t frameLimit,
             FrameDriver& driver);
    ~FrameRun();
    FrameRun(const FrameRun&) = delete;
    FrameRun& operator=(const FrameRun&) = delete;

    // Loads the script and the first scene; false (logged) when either fails.
    bool Start();
    // Runs the next frame, if one is due; false once the run is over.
    bool Step();
    // Tells the engine the run is over; the exit status.
    int Finish();

  private:
    bool isLevelLimitReached() const;
    // The time the next frame runs with (the script's, else the driver's), noted by the recorder.
    float NextFrameTime();

    engine::Engine& engine;
    const Options& options;
    const int64_t frameLimit;
    FrameDriver& driver;
    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<LiveReload> liveReload;
    std::unique_ptr<SessionRecorder> recorder;
    std::vector<std::string> untilIds;
    bool isUntilSeen = false;
    int64_t levelsEnded = 0;
    int64_t frame = 0;
    bool isFailed = false;
};

}  // namespace app
