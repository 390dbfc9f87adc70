// Storage for Bullet bodies (private to engine/physics), in chunks so that bodies made one after
// another lie next to each other, as Bullet's passes over every object read them in that order.
// Those passes read few fields of a body (its collision flags, island tag, activation state and
// type, and user pointer), which lie within 64 bytes of each other: every body is placed so that
// they start a cache line, and most passes then read one line per body instead of two.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::detail {

class BodyPool {
  public:
    static constexpr size_t LineBytes = 64;

    BodyPool();
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;
    ~BodyPool();

    btRigidBody* Create(const btRigidBody::btRigidBodyConstructionInfo& info);
    void Release(btRigidBody* body);

    // Where in a body the fields read by every pass begin (for tests).
    static size_t HotFieldsOffset();

  private:
    struct alignas(LineBytes) Line {
        std::byte bytes[LineBytes];
    };
    static constexpr size_t ChunkSize = 256;  // bodies
    // Whole lines per body, so that every body sits the same way against the lines, and an odd
    // number of them, so that the bodies' hot lines spread over all of a cache's sets instead of
    // crowding into a fraction of them.
    static constexpr size_t WholeLines = (sizeof(btRigidBody) + LineBytes - 1) / LineBytes;
    static constexpr size_t SlotBytes = (WholeLines | 1) * LineBytes;

    void AddChunk();

    size_t leadBytes;  // from a chunk's start to its first body
    std::vector<std::unique_ptr<Line[]>> chunks;
    std::vector<std::byte*> freeSlots;  // taken from the back, so the lowest free slot comes first
    size_t usedInLastChunk = ChunkSize;
    size_t liveCount = 0;
};

// Gives a pooled body back to its pool.
struct PooledBodyDeleter {
    BodyPool* pool = nullptr;
    void operator()(btRigidBody* body) const { pool->Release(body); }
};
using PooledBody = std::unique_ptr<btRigidBody, PooledBodyDeleter>;

}  // namespace engine::detail
