#include "platform/toolbox/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(BlockPool, BlocksAreAlignedAndHoldAtLeastTheSizeAsked)
{
    for (std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{17}, std::size_t{456}}) {
        Block_Pool pool(size);
        EXPECT_GE(pool.blockSize(), size);
        void* a = pool.allocate();
        void* b = pool.allocate();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        for (void* block : {a, b})
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        const auto distance = static_cast<std::size_t>(
            std::max(static_cast<char*>(a), static_cast<char*>(b)) - std::min(static_cast<char*>(a), static_cast<char*>(b)));
        EXPECT_GE(distance, pool.blockSize()) << size;
        std::memset(a, 0xA5, size);
        std::memset(b, 0x5A, size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[size - 1], 0xA5) << size;
        pool.release(a);
        pool.release(b);
    }
}

// Blocks over several chunks: all distinct while live; released blocks are handed out again; empty
// chunks become spares (one empty chunk stays open) and serve the next batch.
TEST(BlockPool, ChunksEmptiedBecomeSparesThatTheNextBatchReuses)
{
    Block_Pool pool(4000);
    const std::size_t perChunk = Block_Pool::kChunkSize / pool.blockSize();
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 3 * perChunk; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_EQ(pool.liveBlocks(), blocks.size());
    EXPECT_EQ(pool.chunkCount(), 3u);

    void* reused = blocks[5];
    pool.release(reused);
    EXPECT_EQ(pool.allocate(), reused);

    for (void* block : blocks)
        pool.release(block);
    EXPECT_EQ(pool.liveBlocks(), 0u);
    EXPECT_EQ(pool.chunkCount(), 1u);
    EXPECT_EQ(pool.spareChunkCount(), 2u);

    for (std::size_t i = 0; i < 2 * perChunk; ++i)
        blocks[i] = pool.allocate();
    EXPECT_EQ(pool.chunkCount(), 2u);
    EXPECT_EQ(pool.spareChunkCount(), 1u);
    for (std::size_t i = 0; i < 2 * perChunk; ++i)
        pool.release(blocks[i]);
}

// A class derived from a pooled one may be larger than the block: it comes from the heap.
// The resident bytes count the chunks in use of every pool, the empty one kept open included, and
// not the spares.
TEST(BlockPool, ResidentBytesCountTheChunksInUseOfEveryPool)
{
    const std::size_t before = Block_Pool::residentBytes();
    {
        Block_Pool first(4000);
        Block_Pool second(100);
        const std::size_t perChunk = Block_Pool::kChunkSize / first.blockSize();
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < 2 * perChunk; ++i)
            blocks.push_back(first.allocate());
        void* other = second.allocate();
        EXPECT_EQ(Block_Pool::residentBytes() - before, 3 * Block_Pool::kChunkSize);
        for (void* block : blocks)
            first.release(block);
        EXPECT_EQ(first.spareChunkCount(), 1u);
        EXPECT_EQ(Block_Pool::residentBytes() - before, 2 * Block_Pool::kChunkSize);
        second.release(other);
    }
    EXPECT_EQ(Block_Pool::residentBytes(), before);
}

TEST(BlockPool, ObjectsLargerThanTheBlockComeFromTheHeap)
{
    Block_Pool pool(64);
    void* fits = pool.allocateObject(pool.blockSize());
    void* larger = pool.allocateObject(pool.blockSize() + 1);
    EXPECT_EQ(pool.liveBlocks(), 1u);
    std::memset(larger, 0, pool.blockSize() + 1);
    pool.releaseObject(larger, pool.blockSize() + 1);
    pool.releaseObject(fits, pool.blockSize());
    EXPECT_EQ(pool.liveBlocks(), 0u);
}

TEST(BlockPool, ReleasingNullDoesNothing)
{
    Block_Pool pool(64);
    pool.release(nullptr);
    EXPECT_EQ(pool.liveBlocks(), 0u);
    EXPECT_EQ(pool.chunkCount(), 0u);
}

}  // namespace
