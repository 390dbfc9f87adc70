#include "game/ui/UIHighScoresTable.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/data/HighScoresItem.h"
#include "game/ui/UITableItem.h"

namespace game {

namespace {
constexpr size_t TopRows = 3;
const engine::Color YourColor{0, 1, 0, 1};

void ShowRow(UITableItem* item, const HighScoresItem& row) {
    if (item) item->Show(row);
}

// The row at `index` of `rows`, or the filler when there is none.
void ShowRowOrEmpty(UITableItem* item, std::span<const HighScoresItem* const> rows, size_t index) {
    if (!item) return;
    if (index < rows.size()) {
        item->Show(*rows[index]);
    } else {
        item->ShowEmpty();
    }
}
}  // namespace

UIHighScoresTable::UIHighScoresTable() {
    rowsInOrder.reserve(ReservedRows);
}

void UIHighScoresTable::OnEnable() {
    BaseGameEntity::OnEnable();
    UpdateTable();
}

void UIHighScoresTable::UpdateTable() {
    if (!CheckSceneComplete() || !GM->GameData) return;
    const float coins = GM->GameData->PlayerData.GetCoins();
    // The rows in place order; rows that share a place keep the order they are stored in, which
    // is the order of their addresses in the leaderboard's list.
    std::vector<const HighScoresItem*>& rows = rowsInOrder;
    rows.clear();
    for (const HighScoresItem& row : GM->GameData->HighScoresData.items) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const HighScoresItem* a, const HighScoresItem* b) {
        return a->id != b->id ? a->id < b->id : a < b;
    });

    // Both lookups come before any label is written, so a failed one leaves the table as it was.
    if (rows.size() < TopRows) {
        engine::Log::Error(gameObject().name() + ": the leaderboard has " +
                           engine::FormatInt(static_cast<int64_t>(rows.size())) +
                           " rows, fewer than the three the table shows");
        return;
    }
    // The player's row is known by its score alone: the leaderboard puts the row just added ahead
    // of any other with the same score. The level stored the coins as a whole score held within
    // the int range, so the row is looked up by that score, not by the coins themselves.
    const int score = GM->GameData->PlayerData.GetCoinsScore();
    const auto your = std::find_if(rows.begin(), rows.end(),
                                   [&](const HighScoresItem* row) { return row->coins == score; });
    if (your == rows.end()) {
        engine::Log::Error(gameObject().name() + ": no leaderboard row scores the player's " +
                           engine::FormatCoins(coins) + " coins");
        return;
    }

    ShowRow(Top1.Get(), *rows[0]);
    ShowRow(Top2.Get(), *rows[1]);
    ShowRow(Top3.Get(), *rows[2]);
    ShowRow(Your.Get(), **your);
    if (Your) {
        Your->SetColor(YourColor);
        Your->SetScale(YourScaleStep);
    }
    // The rows of later places, which follow the player's in place order.
    const int yourPlace = (*your)->id;
    const auto firstBelow = std::find_if(
        your, rows.end(), [yourPlace](const HighScoresItem* row) { return row->id > yourPlace; });
    const std::span<const HighScoresItem* const> below(
        rows.data() + (firstBelow - rows.begin()), static_cast<size_t>(rows.end() - firstBelow));
    ShowRowOrEmpty(Low1.Get(), below, 0);
    ShowRowOrEmpty(Low2.Get(), below, 1);
}

}  // namespace game
