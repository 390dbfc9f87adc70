/*
 * Resets the level's amounts and changes them by signed steps that stop at zero: with 30 coins, a
 * change of -50 leaves 0.
 */
#include "game/data/LevelData.h"

#include <algorithm>

namespace game {

void LevelData::NewGameLevelData() {
    Coins = 0;
    Money = 0;
    Crystal = 0;
    PriorityNextScene.clear();
}

void LevelData::ModifyCoins(float value) {
    Coins = std::max(Coins + value, 0.0f);
}

void LevelData::ModifyMoney(float value) {
    Money = std::max(Money + value, 0.0f);
}

void LevelData::ModifyCrystal(float value) {
    Crystal = std::max(Crystal + value, 0.0f);
}

}  // namespace game
