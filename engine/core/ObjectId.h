// Identity of engine objects (game objects and components): a slot index with a generation, so that
// a handle to a destroyed object can tell it is stale. The id {0, 0} means "none".
#pragma once

#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return index == 0; }
    bool operator==(const ObjectId&) const = default;
};

// Process-wide table of live ids. Allocation reuses slots with a new generation.
class ObjectTable {
public:
    static ObjectId Allocate();
    static void Release(ObjectId id);
    static bool IsAlive(ObjectId id);
};

}  // namespace engine
