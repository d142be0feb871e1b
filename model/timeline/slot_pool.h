// Blocks of slots for records made and freed in great numbers (instance records, labels). Taking
// and giving a slot is one step on a list instead of a heap search, and records made one after
// another lie together in address order, so a pass over them reads memory in order. Blocks are
// never given back. Under AddressSanitizer a free slot is poisoned, so a record used after it was
// freed is still caught. Any thread.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace timeline {

template <typename Record>
class SlotPool {
public:
    // A free slot for one Record; null when memory runs out.
    void* take() noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!free_)
            grow();
        Slot* slot = free_;
        if (slot) {
            free_ = slot->next;
            ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
            prefetchForWriting(free_);
        }
        return slot;
    }

    void give(void* record) noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        release(static_cast<Slot*>(record));
    }

private:
    static constexpr std::size_t kSlotsPerBlock = 1024;
    union Slot {
        Slot* next;
        alignas(Record) unsigned char bytes[sizeof(Record)];
    };

    // A new block whose free slots are listed lowest address first.
    void grow() noexcept
    {
        try {
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(2 * blocks_.size() + 1);
        } catch (const std::bad_alloc&) {
            return;
        }
        auto block = std::unique_ptr<Slot[]>(new (std::nothrow) Slot[kSlotsPerBlock]);
        if (!block)
            return;
        for (std::size_t i = kSlotsPerBlock; i-- > 0;)
            release(&block[i]);
        blocks_.push_back(std::move(block));
    }

    // The next slot taken is filled soon after: its lines are asked for ahead, to be written.
    static void prefetchForWriting(const Slot* slot) noexcept
    {
        if (!slot)
            return;
        const auto* bytes = reinterpret_cast<const char*>(slot);
        for (std::size_t at = 0; at < sizeof(Slot); at += 64)
            __builtin_prefetch(bytes + at, 1);
    }

    // Lists the slot as free; only its link stays readable.
    void release(Slot* slot) noexcept
    {
        slot->next = free_;
        free_ = slot;
        ASAN_POISON_MEMORY_REGION(reinterpret_cast<unsigned char*>(slot) + sizeof(Slot*), sizeof(Slot) - sizeof(Slot*));
    }

    std::mutex mutex_;
    Slot* free_ = nullptr;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
};

// The pool of one record type. Never destroyed: records may outlive static destruction at exit.
template <typename Record>
SlotPool<Record>& slotPool()
{
    static auto* pool = new SlotPool<Record>;
    return *pool;
}

}  // namespace timeline
