// Scripted input: a JSON array of steps, played one after another by feeding the input service
// before each frame, so that every touch goes through the same phases a finger would make.
//   {"tap": "NAME"}                    press this frame, release the next, at NAME's screen point
//   {"drag": ["FROM", "TO"], "frames": 10}  press at FROM, move there to TO over the frames,
//   release; either end may also be a screen point [X, Y]
//   {"touch": "began|moved|ended|canceled", "x": 0, "y": 0, "id": 0}  one raw record
//   {"touches": [{"touch": ...}, ...]}  several raw records in one frame, each finger once (may
//   also press the back key: "key": "Back")
//   {"key": "Escape"}                  a press of the back key ("Escape" or "Back") this frame
//   {"frames": N}                      let N frames pass
//   {"wait": "ID"}                     until event ID is sent or "scene:NAME" loads
//   {"quit": true}                     ends the run as closing the window would
//   {"seed": N}                        seeds the random source (at the start: before the first
//   scene, as --seed would)
//   {"screen": [W, H]}                 the screen is W x H pixels from this frame on (at the
//   start: from the first scene on)
// Frame times, as recorded sessions give them: a frames step may give the time of each of its
// frames in microseconds ("micros": [16667, 16702.5, ...], one a frame), and a touch,
// touches or key step the time of its frame ("micros": 16667); other frames take the run's.
// Screen points are in pixels from the bottom-left corner of the screen. A name is an active
// object (a name or a path): an interface element is touched at the centre of its rectangle, a
// world object where the main camera shows its position.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

class ScriptPlayer {
  public:
    // Reads and checks a script; null with `error` set ("FILE: ...") when it cannot be played.
    // Starts listening for events on the engine that exists now, if any, else at the first frame.
    static std::unique_ptr<ScriptPlayer> Load(const std::filesystem::path& file,
                                              std::string* error);
    // The screen size a recorded script starts with ({"screen": [W, H]} among its first seed and
    // screen steps); false when it names none or cannot be read (Load tells why).
    static bool StartScreen(const std::filesystem::path& file, int& width, int& height);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Runs the seed and screen steps the script starts with; call before the first scene loads.
    void BeforeStart(engine::Engine& engine);
    // Runs the script up to what this frame holds; call once before each engine frame.
    void BeforeFrame(engine::Engine& engine);
    // The time the script gives the frame about to run, in seconds; 0 when it gives none.
    float frameTime() const { return nextFrameTime; }
    // True once the last step has sent its last record (the frame after it still has to run).
    bool isFinished() const { return currentStepIndex >= steps.size() && scriptError.empty(); }
    // Why the script stopped: "FILE: step N: ..."; empty while it is fine.
    const std::string& error() const { return scriptError; }
    // The index of the step being played (the count of steps once finished).
    size_t stepIndex() const { return currentStepIndex; }

  private:
    enum class Kind { Tap, Drag, Touch, Key, Frames, Wait, Quit, Seed, Screen };
    // One raw touch record.
    struct Touch {
        engine::InputEventType type = engine::InputEventType::FingerDown;
        engine::Vec2 point{0, 0};
        int64_t fingerId = 0;
    };
    // Where a tap or a drag touches: an object by name, or a screen point when the name is empty.
    struct Place {
        std::string name;
        engine::Vec2 point{0, 0};
    };
    struct Step {
        Kind kind = Kind::Frames;
        Place from;                  // tap target, drag start
        Place to;                    // drag end
        int frames = 0;              // drag length or frames to let pass
        std::vector<Touch> touches;  // the raw records of one frame
        bool isBackPressed = false;  // a touches step that also presses the back key
        std::string eventId;
        uint32_t seed = 0;
        int width = 0, height = 0;   // of a screen step
        std::vector<double> micros;  // frame times, one for each frame the step uses
    };
    // What a step did in this frame: it goes on next frame, it ended and used the frame, or it
    // ended without using it (the next step starts at once).
    enum class Progress { Continues, EndedThisFrame, Ended, Failed };

    ScriptPlayer(std::string file, std::vector<Step> steps);
    // Reads one step; false with `why` set when it is not a step this player knows.
    static bool ParseStep(const nlohmann::ordered_json& json, Step& step, std::string& why);
    // Reads one raw record of a touch or touches step.
    static bool ParseTouch(const nlohmann::ordered_json& json, Touch& touch, std::string& why);
    static bool ParseTouches(const nlohmann::ordered_json& json, Step& step, std::string& why);
    // The seed and screen steps.
    static bool ParseSetting(const nlohmann::ordered_json& json, Step& step, std::string& why);
    // The "micros" of a step that uses `frames` frames; true when it has none.
    static bool ParseMicros(const nlohmann::ordered_json& json, int frames, Step& step,
                            std::string& why);
    void Listen(engine::Engine& engine);
    // Runs a seed or screen step.
    void Apply(const Step& step, engine::Engine& engine);
    // The frame time a step gives its current frame, if it gives one.
    void TakeFrameTime(const Step& step);
    Progress Run(const Step& step, engine::Engine& engine, engine::Input& input);
    Progress RunTap(const Step& step, engine::Engine& engine, engine::Input& input);
    Progress RunDrag(const Step& step, engine::Engine& engine, engine::Input& input);
    Progress RunWait(const Step& step);
    bool Resolve(const Place& place, engine::Engine& engine, engine::Vec2& point);
    void PushFinger(engine::Input& input, engine::InputEventType type, engine::Vec2 point,
                    int64_t fingerId = 0);
    Progress Fail(const std::string& message);

    std::string fileName;
    std::vector<Step> steps;
    size_t currentStepIndex = 0;
    int stepFrame = 0;  // frames the current step has used
    float nextFrameTime = 0;
    engine::Vec2 fromPoint{0, 0};
    engine::Vec2 toPoint{0, 0};
    std::vector<std::string> seenEvents;  // since the previous step ended
    engine::Engine* listened = nullptr;
    int listenerToken = 0;
    std::string scriptError;
};

}  // namespace app
