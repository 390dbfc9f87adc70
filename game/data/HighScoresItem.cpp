#include "game/data/HighScoresItem.h"

#include <cstdint>
#include <limits>

namespace engine {

namespace {

bool ReadInt(const codec::Json& json, std::string_view key, int& out, ReadContext& ctx) {
    const auto found = json.find(key);
    if (found == json.end()) return true;
    auto step = ctx.Enter(key);
    int64_t value = 0;
    if (!codec::ReadInteger(*found, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max(), value)) {
        return ctx.Expected("an int", *found);
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool Codec<game::HighScoresItem>::Read(const codec::Json& json, game::HighScoresItem& out,
                                       ReadContext& ctx) {
    if (!json.is_object()) return ctx.Expected("a row {\"id\", \"name\", \"coins\"}", json);
    game::HighScoresItem row;
    bool isValid = ReadInt(json, "id", row.id, ctx);
    if (const auto name = json.find("name"); name != json.end()) {
        auto step = ctx.Enter("name");
        if (name->is_string()) {
            row.name = name->get<std::string>();
        } else {
            isValid = ctx.Expected("a text", *name);
        }
    }
    isValid = ReadInt(json, "coins", row.coins, ctx) && isValid;
    if (isValid) out = std::move(row);
    return isValid;
}

codec::Json Codec<game::HighScoresItem>::Write(const game::HighScoresItem& value,
                                               const WriteContext&) {
    codec::Json row = codec::Json::object();
    row["id"] = value.id;
    row["name"] = value.name;
    row["coins"] = value.coins;
    return row;
}

}  // namespace engine
