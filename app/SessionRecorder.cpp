/*
 * Gathers a run as JSON steps in the order its frames ran. BeforeFrame and AfterFrame form a pair
 * around each engine frame: the first notes a new screen size and the frame's time, the second
 * decides whether the frame becomes a touches step or joins the quiet frames. Quiet frames are
 * flushed before a further step is added, which keeps the script in order. A listener marks a
 * level's end, and the next AfterFrame writes the whole script.
 */
#include "app/SessionRecorder.h"

#include <sys/stat.h>

#include <utility>

#include "app/FrameMicros.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/Game.h"

namespace app {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {
constexpr mode_t ScriptMode = 0644;

const char* PhaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Canceled:
            return "canceled";
        case engine::TouchPhase::Stationary:
            break;
    }
    return nullptr;
}

// The records of this frame's changed touches; stationary fingers need none.
Json ChangedTouches(const engine::Input& input) {
    Json touches = Json::array();
    for (const engine::Touch& touch : input.touches()) {
        const char* phase = PhaseName(touch.phase);
        if (!phase) continue;
        touches.push_back({{"touch", phase},
                           {"x", touch.position.x},
                           {"y", touch.position.y},
                           {"id", touch.fingerId}});
    }
    return touches;
}
}  // namespace

SessionRecorder::SessionRecorder(engine::Engine& engine, std::filesystem::path file)
    : engine(engine), scriptFile(std::move(file)) {
    steps.push_back({{"seed", engine.config().seed}});
    // The stored size starts at 0 x 0, so this call adds the first screen step right after the
    // seed.
    NoteScreen();
    // The file is not written from the listener, because the frame in which the event comes is
    // recorded only in AfterFrame.
    listenerToken = engine.events().AddListener(
        [this](std::string_view id) { isLevelEnded = isLevelEnded || game::Game::IsLevelEnd(id); });
    Log::Info("record: the run is written to " + scriptFile.string() + " (seed " +
              std::to_string(engine.config().seed) + ", recorded in the file)");
}

SessionRecorder::~SessionRecorder() {
    // Nothing is written here; steps since the last level end reach the file only if Write is
    // called before.
    if (engine::Engine::TryGet() == &engine) engine.events().RemoveListener(listenerToken);
}

void SessionRecorder::NoteScreen() {
    if (engine::Screen::width() == screenWidth && engine::Screen::height() == screenHeight) return;
    // The waiting frames ran at the old size, so their step must come before the screen step.
    FlushQuietFrames();
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    steps.push_back({{"screen", {screenWidth, screenHeight}}});
}

void SessionRecorder::BeforeFrame(float frameTime) {
    NoteScreen();
    frameMicros = MicrosOfFrameTime(frameTime);
}

void SessionRecorder::AfterFrame(const engine::Input& input) {
    Json touches = ChangedTouches(input);
    const bool isBack = input.GetKeyDown(engine::Key::Back);
    if (touches.empty() && !isBack) {
        quietFrames.push_back(frameMicros);
    } else {
        FlushQuietFrames();
        Json step = Json::object();
        if (!touches.empty()) step["touches"] = std::move(touches);
        if (isBack) step["key"] = "Back";
        step["micros"] = frameMicros;
        steps.push_back(std::move(step));
    }
    ++framesRecorded;
    if (isLevelEnded) {
        isLevelEnded = false;
        if (Write()) {
            Log::Info("record: " + std::to_string(framesRecorded) + " frames written to " +
                      scriptFile.string() + " at the level's end");
        }
    }
}

void SessionRecorder::FlushQuietFrames() {
    if (quietFrames.empty()) return;
    steps.push_back({{"frames", quietFrames.size()}, {"micros", quietFrames}});
    quietFrames.clear();
}

// One step a line, so that a long session stays readable and a diff of two shows the frames.
std::string SessionRecorder::ScriptText() const {
    // The waiting quiet frames are added to a copy, so a write in mid-run does not split them into
    // two steps later.
    Json all = steps;
    if (!quietFrames.empty())
        all.push_back({{"frames", quietFrames.size()}, {"micros", quietFrames}});
    std::string text = "[";
    for (const Json& step : all) {
        // The size is 1 only while the text is just the bracket, so the first step gets no comma.
        text.append(text.size() > 1 ? ",\n " : "\n ");
        text.append(step.dump());
    }
    text.append("\n]\n");
    return text;
}

bool SessionRecorder::Write() {
    std::string error;
    if (engine::Storage::ReplaceFile(scriptFile, ScriptText(), ScriptMode, &error)) {
        isFailed = false;
        return true;
    }
    // Only the first of several failures in a row is logged; a success clears the flag.
    if (!isFailed) Log::Error("record: cannot write " + scriptFile.string() + ": " + error);
    isFailed = true;
    return false;
}

}  // namespace app
