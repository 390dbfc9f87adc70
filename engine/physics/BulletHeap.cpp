/*
 * Serves small requests from chunks cut into blocks of one size class and passes the rest to
 * malloc. A free starts from the address alone: masking it gives a chunk start, and chunkClasses
 * tells whether that chunk belongs to this heap and which class it holds. Each class reuses its
 * freed blocks first, then cuts new ones from its newest chunk.
 */
#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace engine::detail {

namespace {
uintptr_t ChunkStart(const void* memory) {
    // The mask works because ChunkBytes is a power of two: 0x12345 gives 0x10000.
    return reinterpret_cast<uintptr_t>(memory) & ~uintptr_t{BulletHeap::ChunkBytes - 1};
}
}  // namespace

BulletHeap& BulletHeap::Instance() {
    // Never destroyed: Bullet objects in static storage may free their blocks after main.
    static BulletHeap* const heap = new BulletHeap();
    return *heap;
}

bool BulletHeap::Install() {
#ifdef PICKFALL_NO_OBJECT_POOLS
    return false;
#else
    static const bool installed = [] {
        Instance();
        btAlignedAllocSetCustomAligned(&BulletHeap::Allocate, &BulletHeap::Free);
        return true;
    }();
    return installed;
#endif
}

bool BulletHeap::Holds(const void* memory) {
    return memory && Instance().ClassOf(memory) >= 0;
}

void* BulletHeap::Allocate(size_t size, int alignment) {
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    if (size > LargestSmall || align > Granularity) return AllocateGeneral(size, align);
    // Sizes 1 to 16 give class 0, 17 gives class 1 and 512 gives class 31.
    const size_t classIndex = size == 0 ? 0 : (size - 1) / Granularity;
    return Instance().AllocateSmall(classIndex);
}

// Laid out as Bullet's own aligned allocation is: the general heap's block, and in the word
// before the aligned start, where that block begins.
void* BulletHeap::AllocateGeneral(size_t size, size_t alignment) {
    // Room for the stored pointer and the worst padding. With 8-byte pointers and alignment 64, a
    // block at 0x1000 yields 0x1040, with its start kept at 0x1038.
    auto* real = static_cast<std::byte*>(std::malloc(size + sizeof(void*) + alignment - 1));
    if (!real) return nullptr;
    const uintptr_t after = reinterpret_cast<uintptr_t>(real + sizeof(void*));
    auto* aligned = reinterpret_cast<void**>((after + alignment - 1) & ~uintptr_t{alignment - 1});
    aligned[-1] = real;
    return aligned;
}

void BulletHeap::Free(void* memory) {
    if (!memory) return;
    BulletHeap& heap = Instance();
    const int classIndex = heap.ClassOf(memory);
    if (classIndex < 0) {
        std::free(static_cast<void**>(memory)[-1]);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    // The link is written into the freed block itself, so the list needs no memory of its own.
    block->next = heap.classes[classIndex].freeBlocks;
    heap.classes[classIndex].freeBlocks = block;
}

void* BulletHeap::AllocateSmall(size_t classIndex) {
    SizeClass& sizeClass = classes[classIndex];
    if (FreeBlock* block = sizeClass.freeBlocks) {
        sizeClass.freeBlocks = block->next;
        return block;
    }
    const size_t blockBytes = (classIndex + 1) * Granularity;
    // Both pointers start null, so a class's first request adds a chunk. A tail too short for a
    // block is left behind: 48-byte blocks leave 16 bytes of each chunk.
    if (static_cast<size_t>(sizeClass.end - sizeClass.next) < blockBytes && !AddChunk(classIndex)) {
        return nullptr;
    }
    void* block = sizeClass.next;
    sizeClass.next += blockBytes;
    return block;
}

bool BulletHeap::AddChunk(size_t classIndex) {
    // Aligned to its own size, so that a block's chunk is found from the block's address.
    void* chunk = std::aligned_alloc(ChunkBytes, ChunkBytes);
    if (!chunk) return false;
    chunkClasses.emplace(ChunkStart(chunk), static_cast<uint8_t>(classIndex));
    classes[classIndex].next = static_cast<std::byte*>(chunk);
    classes[classIndex].end = static_cast<std::byte*>(chunk) + ChunkBytes;
    return true;
}

int BulletHeap::ClassOf(const void* memory) const {
    const auto found = chunkClasses.find(ChunkStart(memory));
    return found == chunkClasses.end() ? -1 : found->second;
}

}  // namespace engine::detail
