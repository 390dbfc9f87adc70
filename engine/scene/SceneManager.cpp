/*
 * Switches scenes in two steps: LoadScene checks and stores a name, and ApplyPendingLoad later
 * swaps the objects. A second request before that replaces the first.
 */
#include "engine/scene/SceneManager.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"

namespace engine {

bool SceneManager::Exists(std::string_view name) const {
    if (engine.content().FindScene(name)) return true;
    Log::Error("scene \"" + std::string(name) + "\" does not exist");
    return false;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!Exists(name)) return false;
    pendingName = name;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    ApplyPendingLoad();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (pendingName.empty()) return;
    const std::string name = std::move(pendingName);
    // Cleared before objects are destroyed and built, so a load requested meanwhile stays pending
    // for the next call.
    pendingName.clear();
    const Template* scene = engine.content().FindScene(name);
    if (!scene) return;
    engine.DestroyNonPersistentObjects();
    // Set before the build, so whatever reads it during BuildScene sees the new name.
    currentActiveSceneName = name;
    BuildScene(engine, *scene);
    Log::Info("scene " + name + " loaded");
    engine.events().Record("scene:" + name);
}

}  // namespace engine
