/*
 * Turns a leaderboard row into JSON and back. Reading fills a local row key by key, reports faults
 * through the context, and hands the row to the caller only when no key it found was faulty.
 * Writing has two routes, a JSON value and direct text, which must keep the same keys in the same
 * order.
 */
#include "game/data/HighScoresItem.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

namespace {

bool ReadInt(const codec::Json& json, std::string_view key, int& out, ReadContext& ctx) {
    const auto found = json.find(key);
    // A missing key is no fault: `out` keeps the value it came with.
    if (found == json.end()) return true;
    auto step = ctx.Enter(key);
    int64_t value = 0;
    // The int limits are passed in so that the cast below loses nothing.
    if (!codec::ReadInteger(*found, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max(), value)) {
        return ctx.Expected("an int", *found);
    }
    out = static_cast<int>(value);
    return true;
}

// The name cut to MaxNameLength characters, at a character's boundary: a UTF-8 character starts
// at every byte that is not a continuation byte (10xxxxxx). The parser has checked the UTF-8.
std::string CutName(const std::string& name) {
    size_t characters = 0;
    for (size_t at = 0; at < name.size(); ++at) {
        const bool isStart = (static_cast<unsigned char>(name[at]) & 0xC0) != 0x80;
        // The count is compared before it is raised, so the thirteenth start byte, met with 12
        // counted, ends the name: thirteen two-byte letters are cut at byte 24.
        if (isStart && characters++ == game::HighScoresItem::MaxNameLength) {
            return name.substr(0, at);
        }
    }
    return name;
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
            row.name = CutName(name->get_ref<const std::string&>());
        } else {
            isValid = ctx.Expected("a text", *name);
        }
    }
    // ReadInt stands before the && so that a bad score is still reported after a bad id or name.
    isValid = ReadInt(json, "coins", row.coins, ctx) && isValid;
    if (isValid) out = std::move(row);
    return isValid;
}

codec::Json Codec<game::HighScoresItem>::Write(const game::HighScoresItem& value,
                                               const WriteContext&) {
    codec::Json row = codec::Json::object();
    row.get_ref<codec::Json::object_t&>().reserve(3);  // one allocation for the three keys
    row["id"] = value.id;
    row["name"] = value.name;
    row["coins"] = value.coins;
    return row;
}

void Codec<game::HighScoresItem>::Append(const game::HighScoresItem& value, const WriteContext&,
                                         JsonWriter& out) {
    out.BeginObject();
    out.Key("id").Int(value.id);
    out.Key("name").String(value.name);
    out.Key("coins").Int(value.coins);
    out.EndObject();
}

}  // namespace engine
