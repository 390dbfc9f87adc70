// Memory for game objects and components: one pool per block size, so objects made one after
// another sit side by side and the per-frame walks over them stream through memory instead of
// hopping between scattered heap blocks. Objects are made and destroyed on the main thread only.
#pragma once

#include <cstddef>

namespace engine::ObjectMemory {

void* Allocate(std::size_t size, std::size_t alignment);
void Free(void* block, std::size_t size, std::size_t alignment);
// False in a build made for memory checkers, or on a standard library without pools, where every
// object is its own heap block.
bool ArePooled();

}  // namespace engine::ObjectMemory
