// Scenes by name from the content: a load is requested at any time and takes effect at the end of
// the frame, replacing every object that is not kept across loads.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine(engine) {}

    // Requests a load at the end of this frame. An unknown name is logged and changes nothing.
    bool LoadScene(std::string_view name);
    // Loads at once; for start-up and tests, never from inside a frame.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return currentActiveSceneName; }
    bool isLoadPending() const { return !pendingName.empty(); }
    // Called by the engine at the end of each frame.
    void ApplyPendingLoad();

  private:
    bool Exists(std::string_view name) const;

    Engine& engine;
    std::string currentActiveSceneName;
    std::string pendingName;
};

}  // namespace engine
