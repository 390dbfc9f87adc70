// Storage for Bullet bodies (private to engine/physics), in chunks so that bodies made one after
// another lie next to each other, as Bullet's passes over every object read them in that order.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine::detail {

class BodyPool {
  public:
    BodyPool() = default;
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;
    ~BodyPool();

    btRigidBody* Create(const btRigidBody::btRigidBodyConstructionInfo& info);
    void Release(btRigidBody* body);

  private:
    struct alignas(btRigidBody) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    static constexpr size_t ChunkSize = 256;

    std::vector<std::unique_ptr<Slot[]>> chunks;
    std::vector<Slot*> freeSlots;  // taken from the back, so the lowest free slot comes first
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
