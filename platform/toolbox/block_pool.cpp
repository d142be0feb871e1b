#include "platform/toolbox/block_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUILL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef QUILL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::atomic<std::size_t> g_residentBytes{0};

// Freed blocks stay unaddressable, so a use after release is caught; chunks are scanned for
// pointers to the heap, so what live blocks own is not taken for leaked.
void poison(void* at, std::size_t size)
{
#ifdef QUILL_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(at, size);
#else
    (void)at;
    (void)size;
#endif
}

void unpoison(void* at, std::size_t size)
{
#ifdef QUILL_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(at, size);
#else
    (void)at;
    (void)size;
#endif
}

void watchForLeaks(void* chunk, bool on)
{
#ifdef QUILL_ADDRESS_SANITIZER
    if (on)
        __lsan_register_root_region(chunk, Block_Pool::kChunkSize);
    else
        __lsan_unregister_root_region(chunk, Block_Pool::kChunkSize);
#else
    (void)chunk;
    (void)on;
#endif
}

constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t roundedUp(std::size_t size)
{
    return (std::max<std::size_t>(size, sizeof(void*)) + kAlignment - 1) / kAlignment * kAlignment;
}

// A chunk-aligned mapping of one chunk, or null.
void* mapChunk()
{
    constexpr std::size_t size = Block_Pool::kChunkSize;
    void* mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * size; end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    return reinterpret_cast<void*>(aligned);
}

// Faulting a chunk in at once costs far less than a fault per page as blocks are first written;
// it only advises, so a kernel without it faults page by page.
void populate(void* chunk)
{
    madvise(chunk, Block_Pool::kChunkSize, MADV_POPULATE_WRITE);
}

}  // namespace

// The header at the start of each chunk; blocks follow it.
struct Block_Pool::Chunk {
    void* freeList = nullptr;   // released blocks, each holding the next
    std::size_t used = 0;       // blocks carved so far
    std::size_t live = 0;
    Chunk* previousOpen = nullptr;
    Chunk* nextOpen = nullptr;
    bool isOpen = false;

    char* block(std::size_t index, std::size_t size)
    {
        return reinterpret_cast<char*>(this) + roundedUp(sizeof(Chunk)) + index * size;
    }
    static Chunk* of(void* block)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kChunkSize} - 1));
    }
};

Block_Pool::Block_Pool(std::size_t size)
    : blockSize_(roundedUp(std::min(size, kLargestBlock))),
      blocksPerChunk_((kChunkSize - roundedUp(sizeof(Chunk))) / blockSize_)
{
}

Block_Pool::~Block_Pool()
{
    // Blocks still in use keep their chunks: only fully free ones are unmapped.
    while (open_ && open_->live == 0) {
        Chunk* chunk = open_;
        unlinkOpen(chunk);
        watchForLeaks(chunk, false);
        unpoison(chunk->block(0, blockSize_), blocksPerChunk_ * blockSize_);
        munmap(chunk, kChunkSize);
        g_residentBytes -= kChunkSize;
    }
    for (void* spare : spares_)
        munmap(spare, kChunkSize);
}

Block_Pool::Chunk* Block_Pool::newChunk()
{
    void* memory = nullptr;
    if (!spares_.empty()) {
        memory = spares_.back();
        spares_.pop_back();
    } else {
        memory = mapChunk();
    }
    if (!memory)
        return nullptr;
    populate(memory);
    auto* chunk = new (memory) Chunk;
    poison(chunk->block(0, blockSize_), blocksPerChunk_ * blockSize_);
    watchForLeaks(chunk, true);
    ++chunks_;
    g_residentBytes += kChunkSize;
    chunk->nextOpen = open_;
    if (open_)
        open_->previousOpen = chunk;
    open_ = chunk;
    chunk->isOpen = true;
    return chunk;
}

void Block_Pool::unlinkOpen(Chunk* chunk)
{
    if (chunk->previousOpen)
        chunk->previousOpen->nextOpen = chunk->nextOpen;
    else
        open_ = chunk->nextOpen;
    if (chunk->nextOpen)
        chunk->nextOpen->previousOpen = chunk->previousOpen;
    chunk->previousOpen = chunk->nextOpen = nullptr;
    chunk->isOpen = false;
}

void Block_Pool::freeChunk(Chunk* chunk)
{
    if (chunk->isOpen)
        unlinkOpen(chunk);
    watchForLeaks(chunk, false);
    unpoison(chunk->block(0, blockSize_), blocksPerChunk_ * blockSize_);
    --chunks_;
    g_residentBytes -= kChunkSize;
    if (spares_.size() < kSpareChunks && madvise(chunk, kChunkSize, MADV_FREE) == 0)
        spares_.push_back(chunk);
    else
        munmap(chunk, kChunkSize);
}

std::size_t Block_Pool::residentBytes()
{
    return g_residentBytes;
}

void* Block_Pool::allocate()
{
    Chunk* chunk = open_ ? open_ : newChunk();
    if (!chunk)
        return nullptr;
    void* block = nullptr;
    if (chunk->freeList) {
        block = chunk->freeList;
        unpoison(block, blockSize_);
        chunk->freeList = *static_cast<void**>(block);
    } else {
        block = chunk->block(chunk->used++, blockSize_);
        unpoison(block, blockSize_);
    }
    ++chunk->live;
    ++live_;
    if (!chunk->freeList && chunk->used == blocksPerChunk_)
        unlinkOpen(chunk);
    return block;
}

void Block_Pool::release(void* block)
{
    if (!block)
        return;
    Chunk* chunk = Chunk::of(block);
    *static_cast<void**>(block) = chunk->freeList;
    chunk->freeList = block;
    poison(block, blockSize_);
    --chunk->live;
    --live_;
    if (!chunk->isOpen) {
        chunk->nextOpen = open_;
        if (open_)
            open_->previousOpen = chunk;
        open_ = chunk;
        chunk->isOpen = true;
    }
    // An empty chunk is unmapped unless it is the only one left with room.
    if (chunk->live == 0 && (chunk != open_ || chunk->nextOpen))
        freeChunk(chunk);
}

void* Block_Pool::allocateObject(std::size_t size)
{
    if (size > blockSize_)
        return ::operator new(size);
    if (void* block = allocate())
        return block;
    throw std::bad_alloc();
}

void Block_Pool::releaseObject(void* object, std::size_t size)
{
    if (size > blockSize_)
        ::operator delete(object);
    else
        release(object);
}
