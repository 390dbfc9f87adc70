#include "engine/core/ObjectId.h"

#include <vector>

namespace engine {

namespace {
struct Table {
    std::vector<uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<uint32_t> freeSlots;
};

Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

ObjectId ObjectTable::Allocate() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    // Even generations are free, odd ones alive.
    uint32_t& generation = t.generations[index];
    ++generation;
    return {index, generation};
}

void ObjectTable::Release(ObjectId id) {
    if (!IsAlive(id)) return;
    Table& t = TheTable();
    ++t.generations[id.index];
    t.freeSlots.push_back(id.index);
}

bool ObjectTable::IsAlive(ObjectId id) {
    const Table& t = TheTable();
    return id.index != 0 && id.index < t.generations.size() && t.generations[id.index] == id.generation;
}

}  // namespace engine
