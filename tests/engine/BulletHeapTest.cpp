// The heap that holds Bullet's own allocations: small blocks together by size, reused when given
// back, large ones and blocks from before it took over left to the general heap.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/physics/BulletHeap.h"

using engine::detail::BulletHeap;

namespace {

// A tree node's size in Bullet; Bullet asks for a little more, to align the block itself.
constexpr size_t NodeBytes = 56;

class BulletHeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!BulletHeap::Install()) GTEST_SKIP() << "this build leaves Bullet on the general heap";
    }
};

TEST_F(BulletHeapTest, SmallBlocksOfOneSizeLieTogether) {
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) blocks.push_back(btAlignedAlloc(NodeBytes, 16));
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (void* block : blocks) {
        EXPECT_TRUE(BulletHeap::Holds(block));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        low = std::min(low, reinterpret_cast<uintptr_t>(block));
        high = std::max(high, reinterpret_cast<uintptr_t>(block));
    }
    // 200 blocks of this size fill 16 KiB: they start among blocks given back earlier or in the
    // newest chunk, and at most run on into the next one.
    EXPECT_LT(high - low, 2 * BulletHeap::ChunkBytes);
    for (void* block : blocks) btAlignedFree(block);
}

// A tree walk reads a node in one cache line, not two.
TEST_F(BulletHeapTest, ATreeNodeStaysWithinOneCacheLine) {
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i) blocks.push_back(btAlignedAlloc(NodeBytes, 16));
    for (void* block : blocks) {
        EXPECT_LE(reinterpret_cast<uintptr_t>(block) % 64 + NodeBytes, 64u);
        btAlignedFree(block);
    }
}

TEST_F(BulletHeapTest, AFreedBlockIsTheNextOfItsSize) {
    void* first = btAlignedAlloc(NodeBytes, 16);
    btAlignedFree(first);
    void* again = btAlignedAlloc(NodeBytes, 16);
    EXPECT_EQ(again, first);
    btAlignedFree(again);
}

TEST_F(BulletHeapTest, LargeOrWidelyAlignedBlocksComeFromTheGeneralHeap) {
    struct Case {
        size_t size;
        int alignment;
    };
    for (const Case& c : {Case{64 * 1024, 16}, Case{NodeBytes, 64}, Case{1000, 128}}) {
        void* block = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(BulletHeap::Holds(block)) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u) << c.size;
        btAlignedFree(block);
    }
}

// A block Bullet made before the heap took over carries the general heap's allocation in front
// of it, as Bullet lays it out; freeing it must hand that back to the general heap and must not
// put it among the heap's free blocks.
TEST_F(BulletHeapTest, BlocksFromBeforeGoBackToTheGeneralHeap) {
    const size_t room = NodeBytes + sizeof(void*) + 15;
    char* real = static_cast<char*>(std::malloc(room));
    ASSERT_NE(real, nullptr);
    ASSERT_FALSE(BulletHeap::Holds(real));
    void* aligned = btAlignPointer(real + sizeof(void*), 16);
    static_cast<void**>(aligned)[-1] = real;
    btAlignedFree(aligned);
    void* next = btAlignedAlloc(NodeBytes, 16);
    EXPECT_TRUE(BulletHeap::Holds(next));
    btAlignedFree(next);
}

}  // namespace
