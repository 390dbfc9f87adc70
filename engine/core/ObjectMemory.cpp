#include "engine/core/ObjectMemory.h"

#include <memory_resource>

namespace engine::ObjectMemory {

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

}  // namespace engine::ObjectMemory
