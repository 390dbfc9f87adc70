/*
 * Hands out slot ids whose generation rises at each step: a slot's first id has generation 1,
 * Release makes it 2 and reuse 3, so older handles stop matching.
 */
#include "engine/core/ObjectId.h"

namespace engine {

ObjectId ObjectTable::Allocate() {
    if (generations.empty()) generations.push_back(0);  // reserve slot 0 for "none"
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(generations.size());
        generations.push_back(0);
    }
    uint32_t& generation = generations[index];
    ++generation;
    return {index, generation};
}

void ObjectTable::Release(ObjectId id) {
    // A repeated release must not list the slot twice.
    if (!IsAlive(id)) return;
    ++generations[id.index];
    freeSlots.push_back(id.index);
}

}  // namespace engine
