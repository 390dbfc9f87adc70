// What belongs to the level being played: the purse of coins collected in it and an override of
// the scene that follows it. Never saved.
#pragma once

#include <string>

namespace game {

class LevelData {
  public:
    // Empties the purse and the other amounts and clears the next-scene override.
    void NewGameLevelData();

    float GetCoins() const { return Coins; }
    float GetMoney() const { return Money; }
    float GetCrystal() const { return Crystal; }
    // Add and clamp the result at 0 from below; no event.
    void ModifyCoins(float value);
    void ModifyMoney(float value);
    void ModifyCrystal(float value);
    // Store the value unchanged.
    void SetCoins(float value) { Coins = value; }
    void SetMoney(float value) { Money = value; }
    void SetCrystal(float value) { Crystal = value; }

    // The scene the next-level button loads instead of the numbered one; empty for none.
    std::string PriorityNextScene;

  private:
    float Coins = 0;
    float Money = 0;
    float Crystal = 0;
};

}  // namespace game
