#include "engine/physics/BodyPool.h"

#include <cassert>
#include <new>

namespace engine::detail {

namespace {
// Reads where Bullet's build puts a body's protected fields.
struct FieldProbe : btRigidBody {
    FieldProbe() : btRigidBody(btRigidBodyConstructionInfo(0, nullptr, nullptr)) {}
    size_t FlagsOffset() const {
        const auto* start =
            reinterpret_cast<const std::byte*>(static_cast<const btRigidBody*>(this));
        return static_cast<size_t>(reinterpret_cast<const std::byte*>(&m_collisionFlags) - start);
    }
};
}  // namespace

size_t BodyPool::HotFieldsOffset() {
    static const size_t offset = FieldProbe().FlagsOffset();
    return offset;
}

BodyPool::BodyPool() {
    // The lead that puts the first hot field at a line's start, kept to the body's alignment.
    const size_t lead = (LineBytes - HotFieldsOffset() % LineBytes) % LineBytes;
    leadBytes = lead / alignof(btRigidBody) * alignof(btRigidBody);
}

BodyPool::~BodyPool() {
    assert(liveCount == 0 && "bodies outlive their pool");
}

void BodyPool::AddChunk() {
    const size_t lines = (leadBytes + ChunkSize * SlotBytes + LineBytes - 1) / LineBytes;
    // Left unset: each body is built in its slot, and zeroing a chunk would touch every page of
    // it at once, bodies or not.
    chunks.push_back(std::unique_ptr<Line[]>(new Line[lines]));
    usedInLastChunk = 0;
    // Room in the free list for every slot, so that bodies given back in play (blocks broken)
    // never grow it.
    freeSlots.reserve(chunks.size() * ChunkSize);
}

btRigidBody* BodyPool::Create(const btRigidBody::btRigidBodyConstructionInfo& info) {
    std::byte* slot = nullptr;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (usedInLastChunk == ChunkSize) AddChunk();
        slot = reinterpret_cast<std::byte*>(chunks.back().get()) + leadBytes +
               usedInLastChunk++ * SlotBytes;
    }
    ++liveCount;
    return new (slot) btRigidBody(info);
}

void BodyPool::Release(btRigidBody* body) {
    if (!body) return;
    body->~btRigidBody();
    freeSlots.push_back(reinterpret_cast<std::byte*>(body));
    --liveCount;
}

}  // namespace engine::detail
