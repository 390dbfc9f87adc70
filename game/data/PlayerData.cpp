#include "game/data/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/storage/Storage.h"
#include "game/core/EventManager.h"
#include "game/data/SaveFile.h"

namespace game {

namespace {

// More than the kinds of tool the game has, so that the saved copies of the shown tools' list
// keep their storage as tools are shown.
constexpr size_t ShownToolsRoom = 16;

// The clamped change of every currency: the sum, at least 0.
float ClampedSum(float field, float value) {
    return std::max(field + value, 0.0f);
}

// Adds, clamps at 0 and announces the new total with the change.
void ModifyAndSend(float& field, float value, std::string_view eventId) {
    field = ClampedSum(field, value);
    EventManager::OnActionSend(eventId, field, value);
}

}  // namespace

int PlayerData::TruncateToInt(float value) {
    // A file may hold any float, and the conversion of one outside the int range is undefined.
    constexpr float Lowest = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float PastHighest = -Lowest;  // 2^31, the first float above the int range
    if (std::isnan(value)) return 0;
    if (value >= PastHighest) return std::numeric_limits<int>::max();
    if (value <= Lowest) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::filesystem::path PlayerData::FilePath() {
    return engine::Storage::DataFolder() / FileName;
}

void PlayerData::NewGamePlayerData() {
    CurrentLevel = 0;
    Coins = 0;
    Money = 0;
    Crystal = 0;
    ShowTools = {};
    heldRefund = 0;
    hasPlayedBefore = false;
}

bool PlayerData::Save() const {
    SavePlayerData& save = lastSaved.Draft();
    // Paid back as the loss would pay it, so a file left by a level in play loses nothing.
    save.Coins = heldRefund != 0 ? ClampedSum(Coins, heldRefund) : Coins;
    save.Money = Money;
    save.Crystal = Crystal;
    save.CurrentLevel = CurrentLevel;
    // With room for every tool, or the list's own room if it ever holds more, the copy does not
    // grow each time a tool is shown.
    save.ShowTools.reserve(std::max(ShowTools.capacity(), ShownToolsRoom));
    save.ShowTools = ShowTools;
    return lastSaved.Write();
}

void PlayerData::Load() {
    SavePlayerData save;
    if (SaveFile::Read(FilePath(), save) != SaveFile::Result::Loaded) {
        NewGamePlayerData();
        return;
    }
    heldRefund = 0;  // the file's coins hold whatever was held when it was written
    CurrentLevel = save.CurrentLevel;
    Coins = save.Coins;
    Money = save.Money;
    Crystal = save.Crystal;
    ShowTools = std::move(save.ShowTools);
    // A new game's save holds level 0 or 1 (its first level's start-up records 1) and no coins.
    hasPlayedBefore = GetCurrentLevel() > 1 || Coins != 0;
}

int PlayerData::GetCurrentLevel() const {
    return TruncateToInt(CurrentLevel);
}

int PlayerData::GetCoinsScore() const {
    return TruncateToInt(Coins);
}

int PlayerData::GetLastFinishedLevel() const {
    const int level = GetCurrentLevel();
    return level > 0 ? level - 1 : 0;
}

void PlayerData::PayHeldRefund() {
    if (heldRefund != 0) Coins = ClampedSum(Coins, heldRefund);
    heldRefund = 0;
}

void PlayerData::ModifyCoins(float value) {
    ModifyAndSend(Coins, value, EventManager::ChangedCoins);
}

void PlayerData::ModifyMoney(float value) {
    ModifyAndSend(Money, value, EventManager::ChangedMoney);
}

void PlayerData::ModifyCrystal(float value) {
    ModifyAndSend(Crystal, value, EventManager::ChangedCrystal);
}

bool PlayerData::CheckShowTool(int checkIndex) const {
    return std::find(ShowTools.begin(), ShowTools.end(), checkIndex) != ShowTools.end();
}

}  // namespace game
