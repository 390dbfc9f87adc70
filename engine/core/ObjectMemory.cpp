#include "engine/core/ObjectMemory.h"

#include <new>

#include "engine/core/Portability.h"

#if PICKFALL_HAS_MEMORY_POOLS && !defined(PICKFALL_NO_OBJECT_POOLS)
#define PICKFALL_POOLED_OBJECTS 1
#include <memory_resource>
#else
#define PICKFALL_POOLED_OBJECTS 0
#endif

namespace engine::ObjectMemory {

#if PICKFALL_POOLED_OBJECTS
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

bool ArePooled() {
    return true;
}
#else
// Plain heap blocks, so memory checkers see each object's lifetime (and where the standard
// library has no pools).
void* Allocate(std::size_t size, std::size_t alignment) {
    return ::operator new (size, std::align_val_t{alignment});
}

void Free(void* block, std::size_t size, std::size_t alignment) {
    ::operator delete (block, size, std::align_val_t{alignment});
}

bool ArePooled() {
    return false;
}
#endif

}  // namespace engine::ObjectMemory
