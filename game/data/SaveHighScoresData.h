// The leaderboard as it is written to and read from HighScoresData.json: {"items": [rows]}.
#pragma once

#include <vector>

#include "game/data/HighScoresItem.h"

namespace game {

struct SaveHighScoresData {
    std::vector<HighScoresItem> items;

    bool operator==(const SaveHighScoresData&) const = default;
};

}  // namespace game
