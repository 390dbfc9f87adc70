#include "game/data/HighScoresData.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/RandomNameGenerator.h"
#include "engine/storage/Storage.h"
#include "game/data/SaveFile.h"

namespace game {

namespace {

constexpr int OpponentCount = 10;
constexpr int OpponentScoreStep = 999999;
// Rows the table view shows: the three best, and the two below the new row.
constexpr size_t TopRowsShown = 3;
constexpr size_t RowsShownBelow = 2;

// Marks the last `excess` rows, from the bottom up, that `isDroppable` allows and the view may
// show; returns how many it marked.
size_t MarkFromTheBottom(const std::vector<HighScoresItem>& rows, size_t newRow, size_t excess,
                         std::vector<bool>& isDropped,
                         const std::function<bool(const HighScoresItem&)>& isDroppable) {
    size_t marked = 0;
    for (size_t at = rows.size(); at > TopRowsShown && marked < excess; --at) {
        const size_t row = at - 1;
        const bool isShown = row >= newRow && row <= newRow + RowsShownBelow;
        if (isShown || isDropped[row] || !isDroppable(rows[row])) continue;
        isDropped[row] = true;
        ++marked;
    }
    return marked;
}

// Keeps the board at most LastPlace rows, so the file stays far below what a read accepts. The
// rows that go are those the view never shows, the player's earlier rows first, from the lowest
// place up: the table keeps no dates, and as the coins grow the lowest are mostly the oldest.
void DropRowsBeyondTheLastPlace(std::vector<HighScoresItem>& rows, size_t newRow) {
    const size_t limit = static_cast<size_t>(HighScoresData::LastPlace);
    if (rows.size() <= limit) return;
    const size_t excess = rows.size() - limit;
    std::vector<bool> isDropped(rows.size(), false);
    const size_t own = MarkFromTheBottom(rows, newRow, excess, isDropped, [](const auto& row) {
        return row.name == HighScoresData::PlayerRowName;
    });
    const size_t others = MarkFromTheBottom(rows, newRow, excess - own, isDropped,
                                            [](const HighScoresItem&) { return true; });
    size_t at = 0;
    std::erase_if(rows, [&](const HighScoresItem&) { return isDropped[at++]; });
    engine::Log::Info("leaderboard: dropped " + std::to_string(own) +
                      " of the player's earlier rows and " + std::to_string(others) +
                      " other rows, to keep it at " + std::to_string(limit) + " rows");
}

}  // namespace

std::filesystem::path HighScoresData::FilePath() {
    return engine::Storage::DataFolder() / FileName;
}

void HighScoresData::Generate(const NameGenerator& generator) {
    items.clear();
    if (!generator) return;
    // The first name drawn goes to the bottom place; each place above scores one step more.
    int score = 1;
    for (int place = OpponentCount; place >= 1; --place) {
        std::string name = generator->GenerateName();
        score += OpponentScoreStep;
        items.push_back({place, std::move(name), score});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const HighScoresItem& a, const HighScoresItem& b) { return a.id < b.id; });
}

void HighScoresData::AddScore(int coins) {
    // Ranked by place first, rows of one place in their stored order. The board is nearly always
    // in that order already, and then is left as it is, with no sort's buffer taken.
    const auto byPlace = [](const HighScoresItem& a, const HighScoresItem& b) {
        return a.id < b.id;
    };
    if (!std::is_sorted(items.begin(), items.end(), byPlace)) {
        std::stable_sort(items.begin(), items.end(), byPlace);
    }
    // A row that ties with the new score goes below it. The rows above come first, in order: as
    // a board ranked by coins has them already, or else moved there by a stable partition.
    const auto isAbove = [coins](const HighScoresItem& row) { return row.coins > coins; };
    auto firstBelow = std::is_partitioned(items.begin(), items.end(), isAbove)
                          ? std::partition_point(items.begin(), items.end(), isAbove)
                          : std::stable_partition(items.begin(), items.end(), isAbove);

    // With nothing above, the new row takes the top place.
    const int abovePlace = firstBelow == items.begin() ? 0 : std::prev(firstBelow)->id;
    const int place = abovePlace >= LastPlace ? LastPlace : abovePlace + 1;
    const size_t newRow = static_cast<size_t>(firstBelow - items.begin());
    items.insert(firstBelow, {place, PlayerRowName, coins});

    // The rows below move down a place each; those that would go past the last place are dropped.
    size_t kept = newRow + 1;
    for (int nextPlace = place + 1; kept < items.size() && nextPlace <= LastPlace; ++kept) {
        items[kept].id = nextPlace++;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    DropRowsBeyondTheLastPlace(items, newRow);
}

bool HighScoresData::Save() const {
    std::vector<HighScoresItem>& rows = lastSaved.Draft().items;
    // With the board's own room, the copy grows only as seldom as the board does.
    rows.reserve(items.capacity());
    rows = items;
    return lastSaved.Write();
}

void HighScoresData::Load(const NameGenerator& generator) {
    SaveHighScoresData save;
    nlohmann::ordered_json document;
    if (SaveFile::Read(FilePath(), save, &document) == SaveFile::Result::Loaded &&
        document.contains("items")) {
        items = std::move(save.items);
        return;
    }
    Generate(generator);
}

}  // namespace game
