// --watch: the running scene follows its content files. After each frame it takes the files the
// scene looked up (its scene file, the templates it builds on and instantiates, the records and
// sprites they name) and, a few times a second, looks whether one of them changed on disk. Then
// the whole content is loaded afresh and checked as --check-content would; only when it is sound
// does it take the old content's place and the scene load again (the save is not touched).
// Faults are logged, file and fault, and shown on screen for a few seconds while the scene runs on
// with the content it had; until a load is sound again every file of the content is watched (the
// fault may be in one the scene does not use), and each change, addition or removal tries again.
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/ReloadNotice.h"
#include "engine/storage/FileWatcher.h"

namespace engine {
class ContentDatabase;
class Engine;
}  // namespace engine

namespace app {

class LiveReload {
  public:
    // Real seconds between two looks at the files.
    static constexpr double PollSeconds = 0.25;

    explicit LiveReload(engine::Engine& engine);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // Call after each frame.
    void AfterFrame();
    const ReloadNotice& notice() const { return reloadNotice; }
    // The files the running scene uses, as paths under the content root.
    const std::set<std::filesystem::path>& usedFiles() const { return sceneFiles; }

  private:
    double Now() const;
    void FollowUse();
    // Watches the scene's files, and the whole content while a reload is held by a fault.
    void WatchFiles();
    // Watches every file of the content as it is now (before a fresh load, and while a reload is
    // held); those added or removed since the last look count as changed.
    std::vector<std::filesystem::path> ListContent();
    void Reload(const std::vector<std::filesystem::path>& changed);
    // The faults of a fresh load, the engine's and the game's; empty when it is sound.
    std::vector<std::string> Check(const engine::ContentDatabase& fresh) const;
    void Refuse(const std::vector<std::string>& faults, const std::string& changedNames);

    engine::Engine& engine;
    engine::FileWatcher watcher;
    ReloadNotice reloadNotice;
    std::set<std::filesystem::path> sceneFiles;
    bool isHeld = false;
    std::set<std::filesystem::path> contentFiles;  // while held, paths under the content root
    // The project settings the run started with: physics took its layers from them once.
    std::string startProject;
    std::string watchedScene;
    std::chrono::steady_clock::time_point startTime;
    double nextLook = 0;
};

}  // namespace app
