/*
 * Turns a JSON array into checked steps, then plays them as a small state machine driven once per
 * engine frame. Loading refuses the whole script at the first bad step, so playing only meets
 * steps whose fields were already checked. BeforeStart consumes the leading seed and screen steps;
 * BeforeFrame then runs steps from currentStepIndex until one uses the frame, with stepFrame
 * counting the frames the current step has used. Events heard by the listener gather in seenEvents
 * for the wait steps. The first failure fills scriptError, after which BeforeFrame plays nothing
 * more.
 */
#include "app/ScriptPlayer.h"

#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "app/FrameMicros.h"
#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Storage.h"

namespace app {

using engine::InputEventType;
using engine::Vec2;
using Json = nlohmann::ordered_json;

namespace {

// Scripted fingers are keyed apart from the platform's devices and the mouse.
constexpr int64_t ScriptDevice = -3;
// Counts the moves only; the press and the release add a frame each, so a drag that gives no
// length takes 12 frames.
constexpr int DefaultDragFrames = 10;
// The message in ParseSetting spells this number out, so the two change together.
constexpr int MaxScreenSide = 8192;

// Callers run this last: on success it leaves `why` alone, on failure it replaces their general
// message with the offending key. A misspelt optional key thus stops the load instead of being
// ignored.
bool HasOnlyKeys(const Json& json, std::initializer_list<std::string_view> allowed,
                 std::string& why) {
    for (const auto& [key, value] : json.items()) {
        bool isAllowed = false;
        for (std::string_view name : allowed) isAllowed = isAllowed || key == name;
        if (!isAllowed) {
            why = "unexpected key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// An empty name is refused because a Place with an empty name means a screen point.
bool ReadName(const Json& json, std::string& out) {
    if (!json.is_string() || json.get_ref<const std::string&>().empty()) return false;
    out = json.get<std::string>();
    return true;
}

// A name, or a screen point [X, Y] in pixels.
bool ReadNameOrPoint(const Json& json, std::string& name, Vec2& point) {
    // For a point, `name` stays as the caller gave it, empty in a fresh Step, which is how Resolve
    // later knows to use the point.
    if (ReadName(json, name)) return true;
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) {
        return false;
    }
    point = Vec2(json[0].get<float>(), json[1].get<float>());
    return true;
}

bool ReadCount(const Json& json, int min, int& out) {
    // Refuses 10.0 even though it is whole. The value is then range-checked at 64 bits before
    // narrowing, so 3000000000 is rejected rather than wrapped.
    if (!json.is_number_integer()) return false;
    const int64_t value = json.get<int64_t>();
    if (value < min || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool IsBackKey(const Json& json) {
    return json == "Escape" || json == "Back";
}

bool ReadTouchType(const Json& json, InputEventType& out) {
    static const std::pair<const char*, InputEventType> Phases[] = {
        {"began", InputEventType::FingerDown},
        {"moved", InputEventType::FingerMove},
        {"ended", InputEventType::FingerUp},
        {"canceled", InputEventType::FingerCancel},
    };
    // The type is checked first because get_ref throws when the value is not a string.
    if (!json.is_string()) return false;
    for (const auto& [name, type] : Phases) {
        if (json.get_ref<const std::string&>() == name) {
            out = type;
            return true;
        }
    }
    return false;
}

std::string StepText(const Json& json) {
    constexpr size_t MaxLength = 80;
    return engine::DumpExcerpt(json, MaxLength);
}

}  // namespace

std::unique_ptr<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file,
                                                 std::string* error) {
    const std::string name = file.string();
    const auto fail = [&](const std::string& message) {
        if (error) *error = name + ": " + message;
        return nullptr;
    };
    std::string readError;
    const std::optional<std::string> text = engine::Storage::ReadFile(file, &readError);
    if (!text) {
        return fail("cannot read the script: " +
                    (readError.empty() ? std::string("no such file") : readError));
    }
    std::string parseError;
    const std::optional<Json> json = engine::ParseJson(*text, &parseError);
    if (!json) return fail("not JSON: " + parseError);
    if (!json->is_array()) return fail("expected a JSON array of steps");
    std::vector<Step> steps;
    for (size_t i = 0; i < json->size(); ++i) {
        Step step;
        std::string why;
        // Steps count from 0, as in the messages of Fail, so a bad second step is reported as step
        // 1.
        if (!ParseStep((*json)[i], step, why)) {
            return fail("step " + std::to_string(i) + " " + StepText((*json)[i]) + ": " + why);
        }
        steps.push_back(std::move(step));
    }
    std::unique_ptr<ScriptPlayer> player(new ScriptPlayer(name, std::move(steps)));
    // Listening from here on, rather than from the first frame, lets a wait step at the start of
    // the script end on events sent before that frame.
    if (engine::Engine* current = engine::Engine::TryGet()) player->Listen(*current);
    return player;
}

bool ScriptPlayer::StartScreen(const std::filesystem::path& file, int& width, int& height) {
    // The whole script is checked, so a bad step anywhere gives false even when the screen step
    // itself is good.
    const std::unique_ptr<ScriptPlayer> script = Load(file, nullptr);
    if (!script) return false;
    for (const Step& step : script->steps) {
        if (step.kind == Kind::Screen) {
            width = step.width;
            height = step.height;
            return true;
        }
        // Only seed steps may come before the screen step. After any other step a new size is a
        // change during the run, so a script of frames then screen gives false and leaves width
        // and height untouched.
        if (step.kind != Kind::Seed) break;
    }
    return false;
}

// The first key that matches, in this order, decides the kind. The order matters where steps share
// a key: drag is tested before frames, and touches before key, because each may carry the other as
// an option. A key of some other kind is then refused, so {"tap": "A", "wait": "B"} fails as a tap
// with an unexpected "wait".
bool ScriptPlayer::ParseStep(const Json& json, Step& step, std::string& why) {
    if (!json.is_object()) {
        why = "expected a step object";
        return false;
    }
    if (json.contains("tap")) {
        step.kind = Kind::Tap;
        // Set before the checks so that a plain false already carries a message; Load ignores it
        // when the step is good.
        why = "expected {\"tap\": \"NAME\"}";
        return ReadName(json["tap"], step.from.name) && HasOnlyKeys(json, {"tap"}, why);
    }
    if (json.contains("drag")) {
        step.kind = Kind::Drag;
        step.frames = DefaultDragFrames;
        why =
            "expected {\"drag\": [FROM, TO], \"frames\": N}, each end a name or [X, Y], with N "
            "of 1 or more";
        const Json& ends = json["drag"];
        if (!ends.is_array() || ends.size() != 2) return false;
        if (!ReadNameOrPoint(ends[0], step.from.name, step.from.point) ||
            !ReadNameOrPoint(ends[1], step.to.name, step.to.point)) {
            return false;
        }
        if (json.contains("frames") && !ReadCount(json["frames"], 1, step.frames)) return false;
        return HasOnlyKeys(json, {"drag", "frames"}, why);
    }
    if (json.contains("touch")) {
        step.kind = Kind::Touch;
        // A single touch is stored as a list of one, so Run plays touch and touches steps the same
        // way.
        step.touches.resize(1);
        // The time belongs to the step and not to the record, so it is taken out of a copy;
        // ParseTouch would refuse it as an unexpected key.
        Json record = json;
        record.erase("micros");
        return ParseMicros(json, 1, step, why) && ParseTouch(record, step.touches[0], why);
    }
    if (json.contains("touches")) return ParseTouches(json, step, why);
    if (json.contains("key")) {
        step.kind = Kind::Key;
        why = "expected {\"key\": \"Escape\"} (or \"Back\")";
        return IsBackKey(json["key"]) && ParseMicros(json, 1, step, why) &&
               HasOnlyKeys(json, {"key", "micros"}, why);
    }
    if (json.contains("wait")) {
        step.kind = Kind::Wait;
        why = "expected {\"wait\": \"ID\"}";
        return ReadName(json["wait"], step.eventId) && HasOnlyKeys(json, {"wait"}, why);
    }
    if (json.contains("quit")) {
        step.kind = Kind::Quit;
        why = "expected {\"quit\": true}";
        // Compares with the JSON value true, so {"quit": 1} and {"quit": false} are both refused.
        return json["quit"] == true && HasOnlyKeys(json, {"quit"}, why);
    }
    if (json.contains("seed") || json.contains("screen")) return ParseSetting(json, step, why);
    if (json.contains("frames")) {
        step.kind = Kind::Frames;
        why = "expected {\"frames\": N} with N of 0 or more";
        // The count must be read before the times, since ParseMicros holds the list's length
        // against it: {"frames": 2, "micros": [16667]} is refused.
        return ReadCount(json["frames"], 0, step.frames) &&
               ParseMicros(json, step.frames, step, why) &&
               HasOnlyKeys(json, {"frames", "micros"}, why);
    }
    why =
        "unknown step: expected tap, drag, touch, touches, key, frames, wait, quit, seed or screen";
    return false;
}

bool ScriptPlayer::ParseSetting(const Json& json, Step& step, std::string& why) {
    if (json.contains("seed")) {
        step.kind = Kind::Seed;
        why = "expected {\"seed\": N} with N a whole number from 0 to 4294967295";
        const Json& seed = json["seed"];
        // The parser stores whole numbers from 0 up as unsigned, so this refuses -1 and 1.5 alike.
        // The limit is checked at 64 bits, before the value is narrowed.
        if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX) return false;
        step.seed = seed.get<uint32_t>();
        return HasOnlyKeys(json, {"seed"}, why);
    }
    // ParseStep calls this only when one of the two keys is there, so without a seed the screen
    // key must exist. Looking up a missing key in a const object would be undefined.
    step.kind = Kind::Screen;
    why = "expected {\"screen\": [W, H]}, each side a whole number from 1 to 8192";
    const Json& size = json["screen"];
    return size.is_array() && size.size() == 2 && ReadCount(size[0], 1, step.width) &&
           ReadCount(size[1], 1, step.height) && step.width <= MaxScreenSide &&
           step.height <= MaxScreenSide && HasOnlyKeys(json, {"screen"}, why);
}

// A frames step lists a time for each of its frames; a step of one frame gives one number.
bool ScriptPlayer::ParseMicros(const Json& json, int frames, Step& step, std::string& why) {
    if (!json.contains("micros")) return true;
    const bool isList = step.kind == Kind::Frames;
    const Json& micros = json["micros"];
    // Wrapping the single number lets one loop check both forms. A list given to a touch or key
    // step becomes a list inside a list and fails the number check below.
    const Json list = isList ? micros : Json::array({micros});
    why = std::string("expected \"micros\": ") +
          (isList ? "a list of " + std::to_string(frames) + " frame times" : "the frame's time") +
          " in microseconds, each above 0 and at most 1000000";
    if (!list.is_array() || static_cast<int>(list.size()) != frames) return false;
    for (const Json& time : list) {
        if (!time.is_number() || !(time.get<double>() > 0) || time.get<double>() > MaxFrameMicros) {
            return false;
        }
        step.micros.push_back(time.get<double>());
    }
    return true;
}

bool ScriptPlayer::ParseTouch(const Json& json, Touch& touch, std::string& why) {
    why = "expected {\"touch\": \"began|moved|ended|canceled\", \"x\": X, \"y\": Y, \"id\": N}";
    if (!json.is_object() || !json.contains("touch")) return false;
    if (!ReadTouchType(json["touch"], touch.type)) return false;
    // A missing coordinate counts as 0, so {"touch": "canceled", "id": 2} is a complete record.
    const Json x = json.value("x", Json(0));
    const Json y = json.value("y", Json(0));
    if (!x.is_number() || !y.is_number()) return false;
    touch.point = Vec2(x.get<float>(), y.get<float>());
    // Without an id the record is for finger 0, the same finger that taps and drags use by default
    // in PushFinger.
    int id = 0;
    if (json.contains("id") && !ReadCount(json["id"], 0, id)) return false;
    touch.fingerId = id;
    return HasOnlyKeys(json, {"touch", "x", "y", "id"}, why);
}

bool ScriptPlayer::ParseTouches(const Json& json, Step& step, std::string& why) {
    step.kind = Kind::Touch;
    const Json& list = json["touches"];
    if (!list.is_array() || list.empty()) {
        why = "expected {\"touches\": [TOUCH, ...]} with one touch or more";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Touch touch;
        if (!ParseTouch(list[i], touch, why)) {
            why = "touch " + std::to_string(i) + ": " + why;
            return false;
        }
        // Only the ids are compared, so a began and an ended of finger 0 in one list are refused
        // as well.
        for (const Touch& earlier : step.touches) {
            if (earlier.fingerId != touch.fingerId) continue;
            // The input takes one change of a finger per frame; a second would come a frame late.
            why = "touch " + std::to_string(i) + ": finger " + std::to_string(touch.fingerId) +
                  " is already touched in this frame";
            return false;
        }
        step.touches.push_back(touch);
    }
    if (json.contains("key")) {
        step.isBackPressed = IsBackKey(json["key"]);
        if (!step.isBackPressed) {
            why = "expected \"key\": \"Back\" (or \"Escape\")";
            return false;
        }
    }
    return ParseMicros(json, 1, step, why) && HasOnlyKeys(json, {"touches", "key", "micros"}, why);
}

ScriptPlayer::ScriptPlayer(std::string file, std::vector<Step> steps)
    : fileName(std::move(file)), steps(std::move(steps)) {}

// The listener holds a pointer to this player, so it must be removed before the player goes.
// Comparing with the engine that exists now comes first, because `listened` may point to one
// already destroyed.
ScriptPlayer::~ScriptPlayer() {
    if (listened && engine::Engine::TryGet() == listened) {
        listened->events().RemoveListener(listenerToken);
    }
}

void ScriptPlayer::Listen(engine::Engine& engine) {
    listened = &engine;
    // Each id is copied into a string, so seenEvents does not depend on how long the sender keeps
    // its text.
    listenerToken =
        engine.events().AddListener([this](std::string_view id) { seenEvents.emplace_back(id); });
}

void ScriptPlayer::BeforeStart(engine::Engine& engine) {
    while (currentStepIndex < steps.size()) {
        const Step& step = steps[currentStepIndex];
        // The index has moved past the steps run here, so BeforeFrame does not repeat them.
        // seenEvents is left as it is, and what was heard so far still counts for a first wait
        // step.
        if (step.kind != Kind::Seed && step.kind != Kind::Screen) return;
        Apply(step, engine);
        ++currentStepIndex;
    }
}

// Whatever is not a seed step is taken for a screen step, so callers must pass no other kind;
// BeforeStart and Run both check first.
void ScriptPlayer::Apply(const Step& step, engine::Engine& engine) {
    if (step.kind == Kind::Seed) {
        engine.random().Seed(step.seed);
        engine::Log::Info(fileName + ": the random source is seeded with " +
                          std::to_string(step.seed));
    } else {
        engine::Screen::SetSize(step.width, step.height);
    }
}

void ScriptPlayer::TakeFrameTime(const Step& step) {
    // stepFrame is the index into the times, so this has to run before it is raised for the frame.
    // With [16667, 16702] the step's first frame takes 16667 and its second 16702; with no times,
    // nextFrameTime keeps the 0 that BeforeFrame set.
    if (static_cast<size_t>(stepFrame) < step.micros.size()) {
        nextFrameTime = FrameTimeOfMicros(step.micros[stepFrame]);
    }
}

void ScriptPlayer::BeforeFrame(engine::Engine& engine) {
    // Cleared before the early returns, so the last scripted time does not stick once the script
    // has ended or failed.
    nextFrameTime = 0;
    if (!scriptError.empty() || currentStepIndex >= steps.size()) return;
    if (listened != &engine) Listen(engine);
    engine::Input* input = engine::Input::Current();
    if (!input) {
        Fail("no input service to play the script into");
        return;
    }
    // A step that ends without using the frame hands it to the next one. With {"frames": 2} before
    // a tap, two calls return Continues; the third finds stepFrame at 2, ends the step and presses
    // the tap in that same frame.
    while (currentStepIndex < steps.size()) {
        const Progress progress = Run(steps[currentStepIndex], engine, *input);
        // The index stays put on failure, so stepIndex still gives the step that the error names.
        if (progress == Progress::Failed || progress == Progress::Continues) return;
        ++currentStepIndex;
        stepFrame = 0;
        // A wait therefore ends only on events sent after the step before it: two waits for "A" in
        // a row need "A" twice. A tap ends here before its release frame runs, so events sent
        // during that frame are kept for a wait that follows.
        seenEvents.clear();
        if (progress == Progress::EndedThisFrame) return;
    }
}

ScriptPlayer::Progress ScriptPlayer::Run(const Step& step, engine::Engine& engine,
                                         engine::Input& input) {
    switch (step.kind) {
        case Kind::Tap:
            return RunTap(step, engine, input);
        case Kind::Drag:
            return RunDrag(step, engine, input);
        case Kind::Touch:
            for (const Touch& touch : step.touches) {
                PushFinger(input, touch.type, touch.point, touch.fingerId);
            }
            if (step.isBackPressed) input.Push(engine::InputEvent::KeyPress(engine::Key::Back));
            TakeFrameTime(step);
            return Progress::EndedThisFrame;
        case Kind::Key:
            input.Push(engine::InputEvent::KeyPress(engine::Key::Back));
            TakeFrameTime(step);
            return Progress::EndedThisFrame;
        case Kind::Frames:
            // Tested before counting, so a step of 0 frames ends at once and uses none.
            if (stepFrame >= step.frames) return Progress::Ended;
            TakeFrameTime(step);
            ++stepFrame;
            return Progress::Continues;
        case Kind::Seed:
        case Kind::Screen:
            Apply(step, engine);
            return Progress::Ended;
        case Kind::Wait:
            return RunWait(step);
        // Quitting uses the frame, so steps after it are not started in the same call.
        case Kind::Quit:
            engine.RequestQuit();
            return Progress::EndedThisFrame;
    }
    return Progress::Ended;
}

// Press in the step's first frame, release in its second.
ScriptPlayer::Progress ScriptPlayer::RunTap(const Step& step, engine::Engine& engine,
                                            engine::Input& input) {
    if (stepFrame == 0) {
        // The target is looked up only at the press. The release reuses the stored point, so the
        // finger lifts where it went down even if the object has moved or gone.
        if (!Resolve(step.from, engine, fromPoint)) return Progress::Failed;
        PushFinger(input, InputEventType::FingerDown, fromPoint);
        ++stepFrame;
        return Progress::Continues;
    }
    PushFinger(input, InputEventType::FingerUp, fromPoint);
    return Progress::EndedThisFrame;
}

// Press at FROM, then one move per frame along the straight line to TO, then release there.
ScriptPlayer::Progress ScriptPlayer::RunDrag(const Step& step, engine::Engine& engine,
                                             engine::Input& input) {
    if (stepFrame == 0) {
        // Both ends are found before the press, so a missing TO fails the step without leaving a
        // finger down. The line is fixed from then on and does not follow moving objects.
        if (!Resolve(step.from, engine, fromPoint) || !Resolve(step.to, engine, toPoint)) {
            return Progress::Failed;
        }
        PushFinger(input, InputEventType::FingerDown, fromPoint);
    } else if (stepFrame <= step.frames) {
        // With 4 frames the moves land at 0.25, 0.5, 0.75 and 1 of the way, so the finger is
        // already at TO one frame before the release.
        const float share = static_cast<float>(stepFrame) / static_cast<float>(step.frames);
        PushFinger(input, InputEventType::FingerMove, glm::mix(fromPoint, toPoint, share));
    } else {
        PushFinger(input, InputEventType::FingerUp, toPoint);
        return Progress::EndedThisFrame;
    }
    ++stepFrame;
    return Progress::Continues;
}

// There is no limit on the frames spent here; until the event comes, the step continues and
// isFinished stays false.
ScriptPlayer::Progress ScriptPlayer::RunWait(const Step& step) {
    for (const std::string& id : seenEvents) {
        if (id == step.eventId) return Progress::Ended;
    }
    return Progress::Continues;
}

bool ScriptPlayer::Resolve(const Place& place, engine::Engine& engine, Vec2& point) {
    if (place.name.empty()) {
        point = place.point;
        return true;
    }
    const std::string& name = place.name;
    // Names are looked up when the step runs and not while loading, so a script can press objects
    // that do not exist yet when it is read.
    const engine::GameObject* object = engine.Find(name);
    if (!object || !object->activeInHierarchy()) {
        Fail("no active object named \"" + name + "\"");
        return false;
    }
    std::string why;
    if (ScreenPoint::Of(*object, name, point, why)) return true;
    Fail(why);
    return false;
}

void ScriptPlayer::PushFinger(engine::Input& input, InputEventType type, Vec2 point,
                              int64_t fingerId) {
    engine::InputEvent event = engine::InputEvent::Finger(type, fingerId, point);
    // Every scripted event gets the same device, so a press, its moves and its release agree on
    // both device and finger.
    event.deviceId = ScriptDevice;
    input.Push(event);
}

ScriptPlayer::Progress ScriptPlayer::Fail(const std::string& message) {
    // Relies on currentStepIndex still being the running step, so it must be called before
    // BeforeFrame advances. A filled scriptError also keeps isFinished false.
    scriptError = fileName + ": step " + std::to_string(currentStepIndex) + ": " + message;
    return Progress::Failed;
}

}  // namespace app
