/*
 * Runs a small cycle after each frame: note which content files were looked up, and at intervals
 * ask the watcher what changed. A change leads to Reload, which loads the content into a separate
 * database and has Check judge it. Sound content is adopted and the scene loads again; otherwise
 * Refuse reports the faults and sets isHeld. That flag widens the next looks from the scene's
 * files to the whole content folder, until a load succeeds.
 */
#include "app/LiveReload.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/Game.h"

namespace app {

namespace fs = std::filesystem;
using engine::Log;

namespace {
const fs::path ProjectFile = "project.json";

// A file that cannot be read gives the same fallback text every time, so a project that stays
// without one counts as unchanged in Check.
std::string ReadProject(const fs::path& root) {
    return engine::Storage::ReadFile(root / ProjectFile, nullptr).value_or("");
}
}  // namespace

LiveReload::LiveReload(engine::Engine& engine)
    : engine(engine),
      reloadNotice(engine),
      startProject(ReadProject(engine.content().rootFolder())),
      startTime(std::chrono::steady_clock::now()) {
    engine.content().TrackUse(true);
    Log::Info("watch: the content files of each scene are watched in " +
              engine.content().rootFolder().string());
}

// Switches off the tracking that the constructor switched on, so the engine and its content must
// outlive this object.
LiveReload::~LiveReload() {
    engine.content().TrackUse(false);
}

// Seconds since construction, from a steady clock, so a change of the system time neither delays
// nor hurries the looks and the notice.
double LiveReload::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
}

void LiveReload::AfterFrame() {
    // Runs on every frame, before the time check, so that lookups are credited to the scene active
    // at that frame and not to a later one.
    FollowUse();
    const double now = Now();
    reloadNotice.Update(now);
    if (now < nextLook) return;
    // Counted from now, not from the missed time, so a long frame is followed by one look and not
    // several: a look at 1.10 sets the next to 1.35.
    nextLook = now + PollSeconds;
    std::vector<fs::path> changed = isHeld ? ListContent() : std::vector<fs::path>{};
    const std::vector<fs::path> modified = watcher.TakeChanged();
    changed.insert(changed.end(), modified.begin(), modified.end());
    if (!changed.empty()) Reload(changed);
}

// A new scene starts a new set of files; the lookups of the frame that loaded it count for it.
void LiveReload::FollowUse() {
    const std::vector<fs::path> taken = engine.content().TakeUsedFiles();
    const std::string& scene = engine.scenes().activeSceneName();
    const bool isNewScene = scene != watchedScene;
    if (isNewScene) {
        sceneFiles.clear();
        watchedScene = scene;
    }
    // The set only grows while the scene stays the same, so comparing sizes is enough to tell
    // whether a file was added.
    const size_t before = sceneFiles.size();
    for (const fs::path& file : taken) {
        // Another scene was only looked up (the one loaded next, or the one left).
        if (file.parent_path() == "scenes" && file.stem() != scene) continue;
        sceneFiles.insert(file);
    }
    if (isNewScene) {
        Log::Info("watch: " + scene + " uses " + std::to_string(sceneFiles.size()) +
                  " content files at its load");
    } else if (sceneFiles.size() == before) {
        // No new file, so the watcher's list still holds. A new scene goes on even without files,
        // as the old scene's must be dropped.
        return;
    }
    WatchFiles();
}

// Hands the watcher the full list each time. Both sets hold paths under the content root, which
// are joined to it here.
void LiveReload::WatchFiles() {
    const fs::path& root = engine.content().rootFolder();
    std::vector<fs::path> files;
    for (const fs::path& file : sceneFiles) files.push_back(root / file);
    for (const fs::path& file : contentFiles) files.push_back(root / file);
    watcher.Watch(files);
}

std::vector<fs::path> LiveReload::ListContent() {
    const fs::path& root = engine.content().rootFolder();
    std::set<fs::path> listed;
    std::error_code error;
    // The error code forms are used so that a folder that cannot be walked ends the loop instead
    // of throwing.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) listed.insert(it->path().lexically_relative(root));
    }
    std::vector<fs::path> changed;
    // Finds paths present in just one of the two sets: a, b, d now against a, b, c before gives c
    // and d. Both must be sorted, as std::set is, and the old list is replaced only afterwards.
    std::set_symmetric_difference(listed.begin(), listed.end(), contentFiles.begin(),
                                  contentFiles.end(), std::back_inserter(changed));
    contentFiles = std::move(listed);
    WatchFiles();
    for (fs::path& file : changed) file = root / file;
    return changed;
}

void LiveReload::Reload(const std::vector<fs::path>& changed) {
    engine::ContentDatabase& content = engine.content();
    std::string names;
    for (const fs::path& file : changed) {
        names += (names.empty() ? "" : ", ") +
                 content.Display(file.lexically_relative(content.rootFolder()));
    }
    // Every content file is stamped before the fresh load reads it, so that a change made while
    // the load runs, or just after its fault is shown, is seen at the next look.
    if (!isHeld) ListContent();
    // Loaded beside the running content, so a faulty load leaves the scene's content as it was.
    auto fresh = std::make_unique<engine::ContentDatabase>();
    fresh->Load(content.rootFolder(), *content.types());
    const std::vector<std::string> faults = Check(*fresh);
    if (!faults.empty()) {
        Refuse(faults, names);
        return;
    }
    isHeld = false;
    // Cleared before WatchFiles, which would otherwise go on watching the whole content.
    contentFiles.clear();
    WatchFiles();
    // Adopted before the scene loads, so that the scene is built from the new content.
    content.Adopt(std::move(fresh));
    engine.scenes().LoadScene(watchedScene);
    Log::Info("watch: " + names + " changed; " + watchedScene + " reloads");
}

// Each stage runs only if those before it found nothing, so later checks work on content that
// already passed the earlier ones.
std::vector<std::string> LiveReload::Check(const engine::ContentDatabase& fresh) const {
    std::vector<std::string> faults = fresh.Errors();
    if (faults.empty()) game::Game::CheckContent(fresh, faults);
    if (faults.empty() && ReadProject(fresh.rootFolder()) != startProject) {
        faults.push_back(fresh.Display(ProjectFile) +
                         ": expected the project settings the run started with (the layers and "
                         "collisions are read once: restart to use the changed ones)");
    }
    if (faults.empty() && !fresh.HasScene(watchedScene)) {
        faults.push_back(fresh.Display(fs::path("scenes") / (watchedScene + ".json")) +
                         ": expected the running scene " + watchedScene + " (got no file)");
    }
    return faults;
}

// Needs at least one fault, as the notice quotes the first. All go to the log; with three, the
// notice ends in "(and 2 more)".
void LiveReload::Refuse(const std::vector<std::string>& faults, const std::string& changedNames) {
    for (const std::string& fault : faults) Log::Error(fault);
    Log::Error("watch: " + changedNames + " changed, but the content has " +
               std::to_string(faults.size()) + " fault(s); " + watchedScene +
               " runs on with the content it had");
    std::string message = watchedScene + " not reloaded: " + faults.front();
    if (faults.size() > 1) message += " (and " + std::to_string(faults.size() - 1) + " more)";
    reloadNotice.Show(message, Now());
    // The file list made in Reload is kept on purpose: the next look compares against it, and with
    // an empty list every file would seem added.
    isHeld = true;
}

}  // namespace app
