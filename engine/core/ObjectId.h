// Identity of engine objects (game objects and components): a slot index with a generation, so that
// a handle to a destroyed object can tell it is stale. The id {0, 0} means "none".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Portability.h"

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return index == 0; }
    bool operator==(const ObjectId&) const = default;
};

// Process-wide table of live ids. Allocation reuses slots with a new generation. The liveness
// check is inline: every Ref read and every tween tick asks it.
class ObjectTable {
  public:
    static ObjectId Allocate();
    static void Release(ObjectId id);
    static bool IsAlive(ObjectId id) {
        return id.index != 0 && id.index < generations.size() &&
               generations[id.index] == id.generation;
    }

  private:
    // Odd generations are alive, even ones free; slot 0 is never handed out. Both start empty so
    // they are constant-initialised, ready before any other static.
    static inline PICKFALL_CONSTINIT_CONTAINER std::vector<uint32_t> generations;
    static inline PICKFALL_CONSTINIT_CONTAINER std::vector<uint32_t> freeSlots;
};

}  // namespace engine
