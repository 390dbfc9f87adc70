// The save loaders on any bytes: the player's progress and the leaderboard load without a crash,
// and whatever they then hold is saved and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/services/RandomNameGenerator.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzSession.h"
#include "game/data/HighScoresData.h"
#include "game/data/PlayerData.h"

namespace {

std::string Text(const std::filesystem::path& file) {
    return engine::Storage::ReadText(file).value_or("(unreadable)");
}

// Saves, loads the save, saves again: both saves must be the same text.
template <class Data, class... Loader>
void ExpectRoundTrip(const Data& data, const std::filesystem::path& file, Loader&&... loader) {
    if (!data.Save()) fuzz::Finding("cannot save " + file.string());
    const std::string first = Text(file);
    Data again;
    again.Load(loader...);
    if (!again.Save()) fuzz::Finding("cannot save " + file.string() + " again");
    if (Text(file) != first) fuzz::Finding("saved " + first + ", read back " + Text(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzSession& session = fuzz::FuzzSession::Get();
    session.Clear();
    session.Lay(game::PlayerData::FileName, data, size);
    session.Lay(game::HighScoresData::FileName, data, size);

    game::PlayerData player;
    player.Load();
    static engine::GameObject* names = session.engine().CreateObject("Names");
    static engine::Ref<engine::RandomNameGenerator> generator =
        names->AddComponent<engine::RandomNameGenerator>();
    game::HighScoresData board;
    board.Load(generator);

    ExpectRoundTrip(player, game::PlayerData::FilePath());
    ExpectRoundTrip(board, game::HighScoresData::FilePath(), generator);
    return 0;
}
