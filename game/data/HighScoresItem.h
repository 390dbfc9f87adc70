// One row of the leaderboard: its place (1 is the top), the shown name and the score. Rows are
// written to the leaderboard file as {"id": ..., "name": ..., "coins": ...}.
#pragma once

#include <cstddef>
#include <string>

#include "engine/content/FieldCodecs.h"

namespace game {

struct HighScoresItem {
    // Names read from the file are cut to this many characters: as many of the widest letter
    // ("W") as the name column of the table's rows shows beside a seven-digit score.
    static constexpr size_t MaxNameLength = 12;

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
    static void Append(const game::HighScoresItem& value, const WriteContext& ctx, JsonWriter& out);
};

}  // namespace engine
