// The player's progress as it is written to and read from PlayerData.json. A key missing from the
// file keeps the default here, so a file without "CurrentLevel" reads as level 5.
#pragma once

#include <vector>

namespace game {

struct SavePlayerData {
    float Coins = 0;
    float Money = 0;
    float Crystal = 0;
    float CurrentLevel = 5;
    std::vector<int> ShowTools;

    bool operator==(const SavePlayerData&) const = default;
};

}  // namespace game
