// An allocator over the object pools, for the small blocks the engine and game make and let go
// of all through play (shared handlers, listings): they come from the pools' room instead of
// costing a round trip to the general heap each time.
#pragma once

#include <cstddef>

#include "engine/core/ObjectMemory.h"

namespace engine {

template <class T>
class ObjectAllocator {
  public:
    using value_type = T;

    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(ObjectMemory::Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        ObjectMemory::Free(block, count * sizeof(T), alignof(T));
    }

    // Every one of them hands out and takes back the same pools.
    template <class U>
    bool operator==(const ObjectAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
