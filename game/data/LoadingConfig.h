// The start-up switches: a new game, the scene to start in, and the number of level scenes.
// The game manager writes LastPlayScene in memory; nothing here is ever saved.
#pragma once

#include <string>

namespace game {

struct LoadingConfig {
    bool isResetProgress = false;  // new game at start-up; both save files rewritten
    bool isCPIVideo = false;       // new game with setCPICoins coins
    int setCPICoins = 20000;
    bool isLoadART = false;       // start in "LevelART"
    bool isLoadForCopy = false;   // start in "LevelForCopy"
    bool isLoadPrototip = false;  // start in "Prototip"
    bool isLoadCPI = false;       // start in NameCPILevel
    bool isLoadLastPlay = false;  // start in LastPlayScene when it is set
    std::string LastPlayScene;    // the last level scene in which a game manager was created
    std::string NameCPILevel = "LevelCPI";
    // The number of the last level: start-up resumes a saved level n from 1 to MaxLevels, and
    // the level after n is n + 1 while n < MaxLevels, else level 1.
    int MaxLevels = 1;
};

}  // namespace game
