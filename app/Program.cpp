#include "app/Program.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#ifndef __EMSCRIPTEN__
#include "app/Balance.h"
#endif
#include "app/FrameRun.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "engine/EngineTypes.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/FramePresenter.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/PageEvents.h"
#include "engine/platform/ViewArea.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

namespace app {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// A headless run waiting for an event gives up after this many frames (10 minutes at 1/30 s).
constexpr int64_t UntilFrameCap = 18000;
constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;
// The game is laid out for portrait phones: on anything wider than 9:16 it is drawn in a centred
// 9:16 area with bars beside it, so the layout is the phone's at every size.
constexpr float PortraitAspect = 9.0f / 16.0f;
// The window's frame cap when the game sets no frame rate.
constexpr int DefaultFrameRate = 60;
// A longer real frame (a stall, a drag of the window) counts as this long, so the game does not
// jump ahead.
constexpr float MaxWindowFrameTime = 0.25f;
// Exit statuses beyond 0 (a normal end), 1 (bad content or script, an awaited event never came)
// and 2 (a bad option).
constexpr int ExitDataFolderInUse = 3;
constexpr int ExitNotSaved = 4;

fs::path DefaultContentRoot(const std::string& programPath) {
    std::error_code error;
    fs::path exe = fs::canonical("/proc/self/exe", error);
    if (error) exe = fs::absolute(programPath, error);
    return exe.parent_path() / "content";
}

// Registers the types, loads the content and gives physics the project's layers; logs each fault
// and returns false when any.
bool LoadContent(engine::Engine& engine, engine::PhysicsWorld& physics, const fs::path& root) {
    engine::RegisterEngineTypes(engine.types());
    game::Game::RegisterTypes(engine.types());
    if (engine.content().Load(root, engine.types())) {
        const auto& project = engine.content().project();
        physics.ConfigureLayers(project.layers(), project.collisions());
        return true;
    }
    for (const std::string& error : engine.content().Errors()) Log::Error(error);
    Log::Error("the content in " + root.string() + " has " +
               std::to_string(engine.content().Errors().size()) +
               " fault(s); stopping before play");
    return false;
}

// The game's own rules on the loaded content; logs each fault. The exit status of the check.
int CheckGameContent(engine::Engine& engine, const fs::path& root) {
    std::vector<std::string> faults;
    if (game::Game::CheckContent(engine.content(), faults)) {
        Log::Info("content OK: " + root.string());
        return 0;
    }
    for (const std::string& fault : faults) Log::Error(fault);
    Log::Error("the content in " + root.string() + " has " + std::to_string(faults.size()) +
               " fault(s)");
    return 1;
}

// Runs frames until the frame limit, the awaited event, or a quit the game asked for. In the
// browser this returns only when the run is over, and the page's frames call the steps.
int RunFrames(engine::Engine& engine, const Options& options, int64_t frameLimit,
              FrameDriver& driver) {
    auto run = std::make_shared<FrameRun>(engine, options, frameLimit, driver);
    if (!run->Start()) return 1;
    return engine::MainLoop::Run([run] { return run->Step(); }, [run] { return run->Finish(); });
}

int64_t FrameLimit(const Options& options) {
    if (options.frames >= 0) return options.frames;
    return options.isHeadless ? UntilFrameCap : INT64_MAX;
}

bool SaveScreenshot(const engine::PixelImage& image, const std::string& file) {
    std::string error;
    if (engine::PngWriter::Write(file, image.width, image.height, image.rgba, &error)) return true;
    Log::Error(error);
    return false;
}

// The surface size of a headless run: the --size, else the default screen.
engine::PixelSize HeadlessSurface(const Options& options) {
    if (options.width > 0) return {options.width, options.height};
    return {engine::Screen::DefaultWidth, engine::Screen::DefaultHeight};
}

// Headless with a screenshot: draws offscreen at the surface size (the game in its view area) and
// keeps the last frame. With a known frame count only the last frame is drawn; otherwise every
// frame, since any may be last.
int RunOffscreen(engine::Engine& engine, const Options& options) {
    std::string error;
    auto window = engine::Window::OpenOffscreen(&error);
    if (!window) {
        Log::Error("no offscreen OpenGL 3.3 context for --screenshot: " + error);
        return 1;
    }
    const engine::PixelSize size = HeadlessSurface(options);
    engine::OffscreenTarget target(size.width, size.height);
    engine::FramePresenter presenter(PortraitAspect, [&] { target.Bind(); });
    if (!target.isComplete() || !presenter.Begin(size)) {
        Log::Error("the GPU cannot draw at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
        return 1;
    }
    engine::Renderer renderer(engine);
    if (!renderer.error().empty()) return 1;
    bool isLastDrawn = false;
    FrameDriver driver;
    driver.begin = [&](bool isLastFrame) {
        isLastDrawn = isLastFrame || options.frames < 0 || !options.until.empty();
        renderer.SetDrawing(isLastDrawn);
        return FrameDriver::Start::Run;
    };
    driver.frameTime = [&] { return options.dt; };
    const int status = RunFrames(engine, options, FrameLimit(options), driver);
    // A run that ended early (or ran no frame) still shows how it ended.
    if (!isLastDrawn) renderer.DrawFrame();
    presenter.Present();
    if (!SaveScreenshot(target.ReadPixels(), options.screenshot)) return 1;
    return status;
}

// The game in a desktop window: real frame times, frames capped to the target frame rate, the
// mouse acting as a finger, and SDL's events driving input, pause, resume and quit. Each frame
// takes the window's size as it is then, so the view follows every resize.
int RunWindow(engine::Engine& engine, engine::Input& input, const Options& options) {
    std::string error;
    const int width = options.width > 0 ? options.width : WindowWidth;
    const int height = options.height > 0 ? options.height : WindowHeight;
    auto window = engine::Window::OpenDesktop("pickfall", width, height, &error);
    if (!window) {
        Log::Error("cannot open a window (use --headless without a display): " + error);
        return 1;
    }
    // The frame cap paces the frames; waiting for the display as well would halve the rate.
    window->SetSwapInterval(0);
    engine.audio().Open();
    input.SetMouseAsFinger(true);
    engine::EventPump pump(engine, &input, window.get(), PortraitAspect);
    const auto makePresenter = [&] {
        return std::make_unique<engine::FramePresenter>(PortraitAspect,
                                                        [&] { window->BindFramebuffer(); });
    };
    auto presenter = makePresenter();
    // The first scene wakes up knowing the window's shape.
    presenter->Begin(window->drawableSize());
    auto renderer = std::make_unique<engine::Renderer>(engine);
    if (!renderer->error().empty()) return 1;

    engine::FrameLimiter limiter;
    float frameTime = 1.0f / DefaultFrameRate;
    const auto frameRate = [&] {
        return engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : DefaultFrameRate;
    };
    // A page given a seed runs reproducibly: at the fixed frame time of a headless run, so its
    // level ends equal those of a headless run with the same seed and input.
    const bool isFixedStep = engine::MainLoop::IsDisplayDriven && options.hasSeed;
    engine::PixelImage lastFrame;
    FrameDriver driver;
    driver.begin = [&](bool) {
        pump.Pump();
        if (pump.isPaused()) {
            // A minimised game runs no frames, and the pause is no frame time. The browser
            // comes back to the step at every refresh instead of waiting here.
            if (engine::MainLoop::IsDisplayDriven) {
                limiter.Restart();
                return FrameDriver::Start::Skip;
            }
            pump.WaitWhilePaused([] { return QuitSignals::Received() != 0; });
            limiter.Restart();
        }
        if (QuitSignals::QuitIfReceived(engine) || engine.isQuitRequested()) {
            return FrameDriver::Start::Stop;
        }
        if (engine::PageEvents::TakeContextRestored()) {
            // The browser gave back a lost GL context, empty: everything on the GPU is made anew.
            presenter = makePresenter();
            renderer = std::make_unique<engine::Renderer>(engine);
        }
        if (engine::MainLoop::IsDisplayDriven) {
            const std::optional<double> elapsed = limiter.TakeDueFrame(frameRate());
            if (!elapsed) return FrameDriver::Start::Skip;
            frameTime = std::min(static_cast<float>(*elapsed), MaxWindowFrameTime);
        }
        if (!presenter->Begin(window->drawableSize())) {
            Log::Error("the GPU cannot draw the game's area of the window");
            engine.RequestQuit();
            return FrameDriver::Start::Stop;
        }
        return FrameDriver::Start::Run;
    };
    driver.frameTime = [&] { return isFixedStep ? options.dt : frameTime; };
    driver.end = [&] {
        presenter->Present();
        if (!options.screenshot.empty()) lastFrame = window->ReadPixels();
        window->SwapBuffers();
        if (engine::MainLoop::IsDisplayDriven) return;
        const double elapsed = limiter.WaitForNextFrame(frameRate());
        frameTime = std::min(static_cast<float>(elapsed), MaxWindowFrameTime);
    };
    const int status = RunFrames(engine, options, FrameLimit(options), driver);
    if (!options.screenshot.empty() && !SaveScreenshot(lastFrame, options.screenshot)) return 1;
    return status;
}

// A headless run with --audio waits after each frame until the device has played that frame's
// time, so that the sounds of frame n start about n - 1 frame times after the end of frame 1 in
// the written mix; that place is logged.
void KeepStepWithAudio(engine::Audio& audio, float dt, FrameDriver& driver) {
    auto frames = std::make_shared<int64_t>(0);
    auto start = std::make_shared<uint64_t>(0);
    driver.end = [&audio, dt, frames, start] {
        if (++*frames == 1) {
            *start = audio.StreamPosition();
            Log::Info("audio: frame 1 ended at sample " + std::to_string(*start));
        }
        const double seconds = static_cast<double>(*frames) * dt;
        audio.WaitForStream(*start + static_cast<uint64_t>(seconds * engine::Audio::SampleRate));
    };
}

int RunHeadless(engine::Engine& engine, const Options& options) {
    if (!options.screenshot.empty()) return RunOffscreen(engine, options);
    FrameDriver driver;
    driver.frameTime = [&] { return options.dt; };
    if (options.isAudio && engine.audio().Open()) {
        KeepStepWithAudio(engine.audio(), options.dt, driver);
    }
    return RunFrames(engine, options, FrameLimit(options), driver);
}

// The data folder is this run's alone: a second copy on it stops here, before it reads or
// writes anything there. Empty (logged) when the folder cannot be had.
std::unique_ptr<engine::DataFolderLock> LockDataFolder() {
    std::string error;
    auto lock = engine::DataFolderLock::Acquire(engine::Storage::DataFolder(), &error);
    if (!lock) Log::Error(error + "; close that copy or choose another --data-dir");
    return lock;
}

// The run's exit status once its files are written: a run that leaves a file unsaved says so.
int StatusAfterSaves(int status) {
    const std::vector<fs::path> unsaved = engine::Storage::FilesNotSaved();
    if (unsaved.empty()) return status;
    const fs::path folder = engine::Storage::DataFolder();
    std::string names;
    for (const fs::path& file : unsaved) {
        names += (names.empty() ? "" : ", ") + file.lexically_relative(folder).string();
    }
    Log::Error("this run's progress is not saved in " + folder.string() + ": " + names +
               " could not be written (see the errors above)");
    return status == 0 ? ExitNotSaved : status;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const std::string& programPath) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.options) {
        Log::Error(parsed.error);
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.isHelp) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.isHeadless && !options.isCheckContent && options.frames < 0 &&
        options.until.empty()) {
        Log::Error("a headless run needs --frames N or --until ID");
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    }

    engine::EngineConfig config;
    config.seed = options.hasSeed ? options.seed : 0;
    const bool isBalance = options.balanceRuns > 0;
    config.isHeadless = options.isHeadless || options.isCheckContent || isBalance;
    // The balance run's many games send no analytics.
    config.isEditorRun = isBalance;
    engine::Engine engine(config);
    engine::Input input(engine);
    engine::PhysicsWorld physics(engine);
    // The game's screen is the view area of the surface it is drawn on; a window sets it again
    // at every frame.
    const engine::ViewArea area = engine::ViewArea::Fit(HeadlessSurface(options), PortraitAspect);
    engine::Screen::SetSize(area.width, area.height);

    const fs::path contentRoot =
        options.contentDir.empty() ? DefaultContentRoot(programPath) : fs::path(options.contentDir);
    if (!LoadContent(engine, physics, contentRoot)) return 1;
    if (options.isCheckContent) return CheckGameContent(engine, contentRoot);
#ifndef __EMSCRIPTEN__
    if (isBalance) return Balance::Run(engine, options);
#endif

    if (!options.dataDir.empty()) engine::Storage::SetDataFolder(options.dataDir);
    const auto dataFolderLock = LockDataFolder();
    if (!dataFolderLock) return ExitDataFolderInUse;
    engine.prefs().Load();
    // One event system for the whole run turns touches on the interface into clicks.
    engine::GameObject* events = engine.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    engine.DontDestroyOnLoad(events);
    // Before the window opens, so that SDL, which takes only signals left at their default,
    // leaves all three to the same quit.
    QuitSignals::Install();
    const int status =
        options.isHeadless ? RunHeadless(engine, options) : RunWindow(engine, input, options);
    return StatusAfterSaves(status);
}

}  // namespace app
