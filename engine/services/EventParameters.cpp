/*
 * Keeps parameters in a fixed array searched from the front, of which the first `count` items are
 * in use. Additions go through Set, so keys stay unique, and Find and Write read that same used
 * part.
 */
#include "engine/services/EventParameters.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

EventParameters::EventParameters(std::initializer_list<Member> members) {
    // A key repeated in the list keeps its first place and takes its last value: a=1, b=2, a=3
    // becomes a=3, b=2.
    for (const Member& member : members) Set(member.key, member.value);
}

void EventParameters::Set(std::string_view key, Value value) {
    for (Member& member : std::span<Member>(items.data(), count)) {
        if (member.key == key) {
            member.value = value;
            return;
        }
    }
    // Checked after the search, so a full set still accepts new values for its 16 keys.
    if (count == MaxCount) {
        Log::Error("event parameter \"" + std::string(key) + "\" dropped: an event holds at most " +
                   std::to_string(MaxCount) + " parameters");
        return;
    }
    items[count++] = {key, value};
}

void EventParameters::SetIfMissing(std::string_view key, Value value) {
    if (!Has(key)) Set(key, value);
}

const EventParameters::Value* EventParameters::Find(std::string_view key) const {
    for (const Member& member : members()) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

void EventParameters::Write(JsonWriter& writer) const {
    writer.BeginObject();
    for (const Member& member : members()) {
        writer.Key(member.key);
        if (const int64_t* number = std::get_if<int64_t>(&member.value)) {
            writer.Int(*number);
        } else {
            writer.String(std::get<std::string_view>(member.value));
        }
    }
    writer.EndObject();
}

}  // namespace engine
