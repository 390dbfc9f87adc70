#include "engine/core/ObjectMemory.h"

#include <memory_resource>
#include <new>

namespace engine::ObjectMemory {

#ifndef PICKFALL_NO_OBJECT_POOLS
namespace {
std::pmr::unsynchronized_pool_resource& Pools() {
    // Never destroyed: objects may outlive static destruction order (an engine kept in a static).
    static auto* pools = new std::pmr::unsynchronized_pool_resource(
        std::pmr::pool_options{.max_blocks_per_chunk = 1024, .largest_required_pool_block = 1024});
    return *pools;
}
}  // namespace

void* Allocate(std::size_t size, std::size_t alignment) {
    return Pools().allocate(size, alignment);
}

void Free(void* block, std::size_t size, std::size_t alignment) {
    Pools().deallocate(block, size, alignment);
}

bool ArePooled() { return true; }
#else
// Plain heap blocks, so memory checkers see each object's lifetime.
void* Allocate(std::size_t size, std::size_t alignment) {
    return ::operator new(size, std::align_val_t{alignment});
}

void Free(void* block, std::size_t size, std::size_t alignment) {
    ::operator delete(block, size, std::align_val_t{alignment});
}

bool ArePooled() { return false; }
#endif

}  // namespace engine::ObjectMemory
