#include "game/core/SceneFlow.h"

namespace game {

std::string SceneFlow::LevelScene(int level) {
    return "Level" + std::to_string(level);
}

std::string SceneFlow::StartScene(const LoadingConfig& config, int currentLevel) {
    if (config.isLoadART) return ArtScene;
    if (config.isLoadForCopy) return ForCopyScene;
    if (config.isLoadPrototip) return PrototipScene;
    if (config.isLoadLastPlay && !config.LastPlayScene.empty()) return config.LastPlayScene;
    if (config.isLoadCPI) return config.NameCPILevel;
    // The saved level is the one being played, so start-up resumes it rather than the next; the
    // last level too, or a player who reached it would be sent back to the first.
    if (currentLevel >= 1 && currentLevel <= config.MaxLevels) return LevelScene(currentLevel);
    return LevelScene(1);
}

std::string SceneFlow::NextScene(const std::string& priorityNextScene, int currentLevel,
                                 int maxLevels) {
    if (!priorityNextScene.empty()) return priorityNextScene;
    if (currentLevel >= 1 && currentLevel < maxLevels) return LevelScene(currentLevel + 1);
    return LevelScene(1);
}

}  // namespace game
