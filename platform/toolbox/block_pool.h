// Equal-sized blocks for objects made and freed by the hundred thousand (sheet cells): carved from
// 2 MiB chunks whose pages are faulted in at once, so a large batch costs a system call per chunk
// instead of a page fault per 4 KiB, and blocks made one after another lie side by side. A chunk
// is not asked to be a huge page: where the system backs only advised ranges with huge pages, it
// compacts memory to find one while the batch waits, which on a machine short of free memory costs
// more than the address cache misses it saves. When its last block is freed a chunk's pages are
// given back to the system lazily (it may take them when it needs memory) and the chunk is kept,
// up to kSpareChunks of them, for the next batch; one empty chunk stays as it is. One thread only.
#pragma once

#include <cstddef>
#include <vector>

class Block_Pool {
public:
    // Blocks of at least `size` bytes, aligned for any object; at most kLargestBlock bytes.
    explicit Block_Pool(std::size_t size);
    ~Block_Pool();
    Block_Pool(const Block_Pool&) = delete;
    Block_Pool& operator=(const Block_Pool&) = delete;

    static constexpr std::size_t kChunkSize = std::size_t{2} << 20;
    static constexpr std::size_t kLargestBlock = 64 * 1024;
    static constexpr std::size_t kSpareChunks = 256;

    // A block, or null when memory runs out.
    void* allocate();
    // Gives back a block of this pool; null is ignored.
    void release(void* block);
    // For a class's operator new and delete: a block when the size fits, else the global heap;
    // throws std::bad_alloc when memory runs out.
    void* allocateObject(std::size_t size);
    void releaseObject(void* object, std::size_t size);

    std::size_t blockSize() const { return blockSize_; }
    // Blocks handed out and not released.
    std::size_t liveBlocks() const { return live_; }
    // Chunks holding blocks or open for them, the kept empty one included; spares not counted.
    std::size_t chunkCount() const { return chunks_; }
    std::size_t spareChunkCount() const { return spares_.size(); }
    // The bytes of every pool's chunks that hold blocks or are open for them, which are resident
    // (faulted in at once); spares not counted. Any thread.
    static std::size_t residentBytes();

private:
    struct Chunk;

    Chunk* newChunk();
    void freeChunk(Chunk* chunk);
    void unlinkOpen(Chunk* chunk);

    std::size_t blockSize_;
    std::size_t blocksPerChunk_;
    Chunk* open_ = nullptr;   // chunks with a free block, most recently opened first
    std::size_t live_ = 0;
    std::size_t chunks_ = 0;
    std::vector<void*> spares_;   // empty chunks whose pages were given back lazily
};
