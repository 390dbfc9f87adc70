// One row of the leaderboard: its place (1 is the top), the shown name and the score. Rows are
// written to the leaderboard file as {"id": ..., "name": ..., "coins": ...}.
#pragma once

#include <string>

#include "engine/content/FieldCodecs.h"

namespace game {

struct HighScoresItem {
    int id = 0;
    std::string name;
    int coins = 0;

    bool operator==(const HighScoresItem&) const = default;
};

}  // namespace game

namespace engine {

// Rows are read like records: missing keys keep their defaults, unknown keys are ignored, and a
// value of the wrong type is a fault.
template <>
struct Codec<game::HighScoresItem> : ValueCodec<game::HighScoresItem> {
    static bool Read(const codec::Json& json, game::HighScoresItem& out, ReadContext& ctx);
    static codec::Json Write(const game::HighScoresItem& value, const WriteContext& ctx);
};

}  // namespace engine
