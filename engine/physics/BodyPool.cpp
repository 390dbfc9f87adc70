#include "engine/physics/BodyPool.h"

#include <cassert>
#include <new>

namespace engine::detail {

BodyPool::~BodyPool() {
    assert(liveCount == 0 && "bodies outlive their pool");
}

btRigidBody* BodyPool::Create(const btRigidBody::btRigidBodyConstructionInfo& info) {
    Slot* slot = nullptr;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (usedInLastChunk == ChunkSize) {
            chunks.push_back(std::make_unique<Slot[]>(ChunkSize));
            usedInLastChunk = 0;
        }
        slot = &chunks.back()[usedInLastChunk++];
    }
    ++liveCount;
    return new (slot->bytes) btRigidBody(info);
}

void BodyPool::Release(btRigidBody* body) {
    if (!body) return;
    body->~btRigidBody();
    freeSlots.push_back(reinterpret_cast<Slot*>(body));
    --liveCount;
}

}  // namespace engine::detail
