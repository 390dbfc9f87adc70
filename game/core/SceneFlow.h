// The names of the game's scenes and the rules that choose the scene to start in and the scene
// that follows a level.
#pragma once

#include <string>

#include "game/data/LoadingConfig.h"

namespace game {

class SceneFlow {
  public:
    static constexpr const char* LoadingScene = "Loading";
    static constexpr const char* ArtScene = "LevelART";
    static constexpr const char* ForCopyScene = "LevelForCopy";
    static constexpr const char* PrototipScene = "Prototip";

    // "Level" followed by the number: "Level1", "Level12".
    static std::string LevelScene(int level);
    // The scene the start-up loads for the switches and the player's current level: without a
    // switch, the saved level while it is from 1 to MaxLevels, else "Level1".
    static std::string StartScene(const LoadingConfig& config, int currentLevel);
    // The scene after a level: the override when set, else the next numbered level while
    // currentLevel is from 1 to below maxLevels, else "Level1" (the last level wraps to the
    // first). A level below 1 (none yet, or a damaged save's negative number) is no level.
    static std::string NextScene(const std::string& priorityNextScene, int currentLevel,
                                 int maxLevels);
};

}  // namespace game
