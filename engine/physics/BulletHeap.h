// Where Bullet's own allocations live (private to engine/physics). Bullet takes the memory for
// its broadphase trees and proxies, shapes and work arrays through one process-wide hook; left to
// the general heap, the nodes of a field's trees end up scattered among the thousands of game
// objects built around them, and each step's walk of those trees misses the caches at every
// node. Here small requests are served from chunks that hold blocks of one size only, so what
// Bullet makes together lies together, a tree node fills one cache line instead of straddling
// two, and a freed block is reused first by the next request of its size. Large requests go to
// the general heap in the layout Bullet's own allocator gives them, so that blocks Bullet made
// before this heap took over are freed the same way. Like the rest of the physics, it is used from
// one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine::detail {

class BulletHeap {
  public:
    // Routes Bullet's allocations here for the rest of the process; later calls do nothing. The
    // heap is never torn down, since Bullet may free its blocks until the process ends. In a
    // build without object pools (for memory checkers) Bullet keeps the general heap, so that
    // the checkers see each of its blocks; false then.
    static bool Install();

    // Whether `memory` is a block of this heap (for tests).
    static bool Holds(const void* memory);

    static constexpr size_t Granularity = 16;    // block sizes step by this; blocks align to it
    static constexpr size_t LargestSmall = 512;  // larger requests go to the general heap
    static constexpr size_t ChunkBytes = 64 * 1024;

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // The blocks of one size: those given back, and the room left in the newest chunk.
    struct SizeClass {
        FreeBlock* freeBlocks = nullptr;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    static constexpr size_t ClassCount = LargestSmall / Granularity;

    static BulletHeap& Instance();
    static void* Allocate(size_t size, int alignment);
    static void* AllocateGeneral(size_t size, size_t alignment);
    static void Free(void* memory);

    void* AllocateSmall(size_t classIndex);
    bool AddChunk(size_t classIndex);
    // The size class of the chunk holding `memory`, or -1 when it is not this heap's.
    int ClassOf(const void* memory) const;

    SizeClass classes[ClassCount];
    std::unordered_map<uintptr_t, uint8_t> chunkClasses;  // chunk start -> its size class
};

}  // namespace engine::detail
