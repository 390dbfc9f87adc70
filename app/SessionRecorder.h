// --record FILE: writes what the player did as a script that --script replays to the same end.
// The script starts with the run's seed and screen size, then holds every frame in order: each
// frame in which a touch changed (or the back key was pressed) as a touches step with the raw
// records the input took in it, the frames between as frames steps, each frame with its time in
// whole microseconds (the recording run is kept to those times, so the replay is exact). The file
// is replaced safely (a temporary file renamed over it) at each level end and at the end of the
// run, so a crash loses little.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

class SessionRecorder {
  public:
    // Starts the script with the engine's seed and the screen's size as they are now.
    SessionRecorder(engine::Engine& engine, std::filesystem::path file);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Before a frame: notes a change of the screen's size and the frame's time.
    void BeforeFrame(float frameTime);
    // After the frame: notes what the input took in it, and writes the file if a level ended.
    void AfterFrame(const engine::Input& input);
    // Writes the file; false (logged) when it could not be written.
    bool Write();
    bool isWriteFailed() const { return isFailed; }

  private:
    void NoteScreen();
    // Ends the run of quiet frames as a frames step.
    void FlushQuietFrames();
    std::string ScriptText() const;

    engine::Engine& engine;
    std::filesystem::path scriptFile;
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    std::vector<double> quietFrames;  // the times of the frames since the last step
    double frameMicros = 0;           // of the frame being run
    int64_t framesRecorded = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int listenerToken = 0;
    bool isLevelEnded = false;
    bool isFailed = false;
};

}  // namespace app
