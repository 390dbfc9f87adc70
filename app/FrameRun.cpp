#include "app/FrameRun.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Autoplay.h"
#include "app/QuitSignals.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"

namespace app {

using engine::Log;

namespace {
constexpr const char* StartScene = "Loading";
// The frames run so far, for the page: a reproducible run there pairs each touch with the frame
// that takes it, so the same input can be replayed by a script.
int64_t framesRun = 0;
}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE double pickfall_frames_run() {
    return static_cast<double>(framesRun);
}
#endif

FrameRun::FrameRun(engine::Engine& engine, const Options& options, int64_t frameLimit,
                   FrameDriver& driver)
    : engine(engine),
      options(options),
      frameLimit(frameLimit),
      driver(driver),
      untilIds(options.UntilIds()) {}

FrameRun::~FrameRun() = default;

bool FrameRun::Start() {
    // The script is loaded before the first scene so that it hears that scene's load.
    if (!options.script.empty()) {
        std::string error;
        script = ScriptPlayer::Load(options.script, &error);
        if (!script) {
            Log::Error(error);
            return false;
        }
    }
    if (options.isAutoplay) autoplay = std::make_unique<Autoplay>(!options.isNoMerge);
    if (!untilIds.empty()) {
        engine.events().AddListener([this](std::string_view id) {
            isUntilSeen =
                isUntilSeen || std::find(untilIds.begin(), untilIds.end(), id) != untilIds.end();
        });
    }
    // --levels: every level ends in a win or a loss.
    if (options.levels > 0) {
        engine.events().AddListener([this](std::string_view id) {
            if (game::Game::IsLevelEnd(id)) ++levelsEnded;
        });
    }
    const std::string& first = options.scene.empty() ? std::string(StartScene) : options.scene;
    return engine.scenes().LoadSceneNow(first);
}

bool FrameRun::isLevelLimitReached() const {
    return options.levels > 0 && levelsEnded >= options.levels;
}

bool FrameRun::Step() {
    if (frame >= frameLimit || QuitSignals::QuitIfReceived(engine)) return false;
    const FrameDriver::Start start = driver.begin(frame + 1 == frameLimit && options.until.empty());
    if (start == FrameDriver::Start::Stop) return false;
    if (start == FrameDriver::Start::Skip) return true;
    if (script) {
        script->BeforeFrame(engine);
        if (!script->error().empty()) {
            Log::Error(script->error());
            isFailed = true;
            return false;
        }
    }
    if (autoplay) autoplay->BeforeFrame(engine);
    engine.Frame(driver.frameTime());
    driver.end();
    framesRun = ++frame;
    return !(isUntilSeen || engine.isQuitRequested() || isLevelLimitReached());
}

int FrameRun::Finish() {
    engine.NotifyQuit();
    if (isFailed) return 1;
    if (!options.until.empty() && !isUntilSeen) {
        Log::Error("--until " + options.until + ": not seen within " + std::to_string(frameLimit) +
                   " frames");
        return 1;
    }
    return 0;
}

}  // namespace app
