// The parameters of one analytics event: named ints and texts in the order first set, held in
// place with no heap, and written as the JSON object of the event's line. Keys and texts are
// views: what they point to must outlive the parameters (the events' names and keys are
// literals, their texts the caller's).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

namespace engine {

class JsonWriter;

class EventParameters {
  public:
    // Room for an event's own parameters and the common ones the tracker adds, with some spare.
    static constexpr size_t MaxCount = 16;
    using Value = std::variant<int64_t, std::string_view>;
    struct Member {
        std::string_view key;
        Value value;
    };

    EventParameters() = default;
    EventParameters(std::initializer_list<Member> members);

    // Sets `key` to `value`: in its place when it is there already, after the others when not.
    // A new key past MaxCount is dropped, with an error logged.
    void Set(std::string_view key, Value value);
    // Sets `key` only when it is not there yet, so a value set before wins.
    void SetIfMissing(std::string_view key, Value value);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Value* Find(std::string_view key) const;
    std::span<const Member> members() const { return {items.data(), count}; }

    // Writes the object {"key":value,...}, members in order.
    void Write(JsonWriter& writer) const;

  private:
    std::array<Member, MaxCount> items{};
    size_t count = 0;
};

}  // namespace engine
