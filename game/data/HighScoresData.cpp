#include "game/data/HighScoresData.h"

#include <algorithm>

#include "engine/services/RandomNameGenerator.h"
#include "engine/storage/Storage.h"
#include "game/data/SaveFile.h"
#include "game/data/SaveHighScoresData.h"

namespace game {

namespace {

constexpr int OpponentCount = 10;
constexpr int OpponentScoreStep = 999999;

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
    std::vector<HighScoresItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const HighScoresItem& a, const HighScoresItem& b) { return a.id < b.id; });
    // A row that ties with the new score goes below it.
    const auto firstBelow =
        std::stable_partition(sorted.begin(), sorted.end(),
                              [coins](const HighScoresItem& row) { return row.coins > coins; });
    std::vector<HighScoresItem> result(sorted.begin(), firstBelow);

    // With nothing above, the new row takes the top place.
    const int abovePlace = result.empty() ? 0 : result.back().id;
    const int place = abovePlace >= LastPlace ? LastPlace : abovePlace + 1;
    result.push_back({place, PlayerRowName, coins});

    int nextPlace = place + 1;
    for (auto row = firstBelow; row != sorted.end() && nextPlace <= LastPlace; ++row) {
        result.push_back({nextPlace++, row->name, row->coins});
    }
    items = std::move(result);
}

bool HighScoresData::Save() const {
    SaveHighScoresData save;
    save.items = items;
    return SaveFile::Write(FilePath(), save);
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
