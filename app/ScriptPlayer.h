// Scripted input: a JSON array of steps, played one after another by feeding the input service
// before each frame, so that every touch goes through the same phases a finger would make.
//   {"tap": "NAME"}                    press this frame, release the next, at NAME's screen point
//   {"drag": ["FROM", "TO"], "frames": 10}  press at FROM, move there to TO over the frames,
//   release; either end may also be a screen point [X, Y]
//   {"touch": "began|moved|ended|canceled", "x": 0, "y": 0, "id": 0}  one raw record
//   {"touches": [{"touch": ...}, ...]}  several raw records in one frame, each finger once
//   {"key": "Escape"}                  a press of the back key ("Escape" or "Back") this frame
//   {"frames": N}                      let N frames pass
//   {"wait": "ID"}                     until event ID is sent or "scene:NAME" loads
//   {"quit": true}                     ends the run as closing the window would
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
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Runs the script up to what this frame holds; call once before each engine frame.
    void BeforeFrame(engine::Engine& engine);
    // True once the last step has sent its last record (the frame after it still has to run).
    bool isFinished() const { return currentStepIndex >= steps.size() && scriptError.empty(); }
    // Why the script stopped: "FILE: step N: ..."; empty while it is fine.
    const std::string& error() const { return scriptError; }
    // The index of the step being played (the count of steps once finished).
    size_t stepIndex() const { return currentStepIndex; }

  private:
    enum class Kind { Tap, Drag, Touch, Key, Frames, Wait, Quit };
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
        std::string eventId;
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
    void Listen(engine::Engine& engine);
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
    engine::Vec2 fromPoint{0, 0};
    engine::Vec2 toPoint{0, 0};
    std::vector<std::string> seenEvents;  // since the previous step ended
    engine::Engine* listened = nullptr;
    int listenerToken = 0;
    std::string scriptError;
};

}  // namespace app
