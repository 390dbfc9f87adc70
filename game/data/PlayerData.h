// What the player keeps from level to level: the level last started, three currencies and the
// tools whose unlock window was shown. Saved as PlayerData.json in the private data folder.
#pragma once

#include <filesystem>
#include <vector>

#include "game/data/SavePlayerData.h"
#include "game/data/SavedRecord.h"

namespace game {

class PlayerData {
  public:
    static constexpr const char* FileName = "PlayerData.json";
    // The save file in the current data folder.
    static std::filesystem::path FilePath();

    // Level 0, no coins, no shown tools.
    void NewGamePlayerData();
    // Writes the file atomically; false (logged) when it cannot be written.
    bool Save() const;
    // Reads the file; no file, or a damaged one (kept aside and reported), starts a new player.
    void Load();

    // The current level truncated toward zero, held within the int range.
    int GetCurrentLevel() const;
    // The level before the current one, at least 0.
    int GetLastFinishedLevel() const;
    void SetCurrentLevel(int value) { CurrentLevel = static_cast<float>(value); }

    float GetCoins() const { return Coins; }
    // The coins as a leaderboard score: truncated toward zero, held within the int range.
    int GetCoinsScore() const;
    // A stored number as a whole one: truncated toward zero, held within the int range (NaN is
    // 0). Every count made from coins goes through it, as the score does.
    static int TruncateToInt(float value);
    float GetMoney() const { return Money; }
    float GetCrystal() const { return Crystal; }
    // Add, clamp at 0 from below, then send "ChangedCoins" / "ChangedMoney" / "ChangedCrystal"
    // with the new total and the change, also when nothing changed.
    void ModifyCoins(float value);
    void ModifyMoney(float value);
    void ModifyCrystal(float value);
    // Store the value unchanged, without an event.
    void SetCoins(float value) { Coins = value; }
    void SetMoney(float value) { Money = value; }
    void SetCrystal(float value) { Crystal = value; }

    // What the tools of the level in play cost: paid back if the level is left before it ends
    // (the program closed or killed, or its scene replaced), as a loss pays it back. While it is
    // held, saves write the coins with it paid back, so a file left behind by a level in play
    // holds what a loss would have left. The level's end drops it; the next level's start-up
    // pays it into the coins silently.
    void HoldRefund(float coins) { heldRefund = coins; }
    void DropHeldRefund() { heldRefund = 0; }
    void PayHeldRefund();

    // Appends without checking for duplicates; callers check with CheckShowTool first.
    void AddShowTool(int index) { ShowTools.push_back(index); }
    bool CheckShowTool(int checkIndex) const;
    // The shown tools' indexes, in the order they were first shown.
    const std::vector<int>& GetShowTools() const { return ShowTools; }

    // Whether the save this player was loaded from shows play beyond a fresh save's: a level
    // past the first, or coins other than a new game's. False for a new game and a missing or
    // damaged file. The level's start-up changes both, so only the loaded file can tell.
    bool HasPlayedBefore() const { return hasPlayedBefore; }

  private:
    float CurrentLevel = 0;
    float Coins = 0;
    float Money = 0;
    float Crystal = 0;
    std::vector<int> ShowTools;
    float heldRefund = 0;          // not a field of the file: the file's coins already include it
    bool hasPlayedBefore = false;  // not a field of the file: what the loaded file showed
    // What the last save wrote, so an unchanged save writes nothing.
    mutable SavedRecord<SavePlayerData> lastSaved{FileName};
};

}  // namespace game
