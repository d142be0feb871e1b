// Blocks of slots for records made and freed in great numbers (instance records, labels). Taking
// and giving a slot is one step on a stack of free slots instead of a heap search, and records
// made one after another lie together in address order, so a pass over them reads memory in
// order. The stack lies apart from the slots: taking one reads no freed record, so records freed
// in any order are taken again without waiting on memory for each; once many have come back, the
// free slots are put in address order again, so that the records made next lie together as well.
// Blocks are never given back.
// Under AddressSanitizer a free slot is poisoned, so a record used after it was freed is still
// caught. Any thread.
#pragma once

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <functional>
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
        if (given_since_ordered_ > free_.size() / 2)
            orderFreeSlots();
        if (free_.empty())
            grow();
        if (free_.empty())
            return nullptr;
        Slot* slot = free_.back();
        free_.pop_back();
        ordered_ = std::min(ordered_, free_.size());
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
        if (!free_.empty())
            prefetchForWriting(free_.back());
        return slot;
    }

    void give(void* record) noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        release(static_cast<Slot*>(record));
        ++given_since_ordered_;
    }

private:
    static constexpr std::size_t kSlotsPerBlock = 1024;
    struct Slot {
        alignas(Record) unsigned char bytes[sizeof(Record)];
    };

    // A new block whose free slots are taken lowest address first. The stack has room for every
    // slot of every block, so that giving a slot back never allocates.
    void grow() noexcept
    {
        try {
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(2 * blocks_.size() + 1);
            const std::size_t slots = (blocks_.size() + 1) * kSlotsPerBlock;
            if (free_.capacity() < slots)
                free_.reserve(std::max(slots, 2 * free_.capacity()));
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

    // The lowest address on top. The slots below ordered_ are still in order, so only those given
    // since are sorted (reversed when given in address order, as a closing timeline gives them)
    // and merged in. Each follows at least half as many slots given back as the stack holds, so
    // its cost per slot stays small.
    void orderFreeSlots() noexcept
    {
        const auto given = free_.begin() + static_cast<std::ptrdiff_t>(ordered_);
        if (std::is_sorted(given, free_.end()))
            std::reverse(given, free_.end());
        else
            std::sort(given, free_.end(), std::greater<>{});
        std::inplace_merge(free_.begin(), given, free_.end(), std::greater<>{});
        ordered_ = free_.size();
        given_since_ordered_ = 0;
    }

    // The next slot taken is filled soon after: its lines are asked for ahead, to be written.
    static void prefetchForWriting(const Slot* slot) noexcept
    {
        const auto* bytes = reinterpret_cast<const char*>(slot);
        for (std::size_t at = 0; at < sizeof(Slot); at += 64)
            __builtin_prefetch(bytes + at, 1);
    }

    void release(Slot* slot) noexcept
    {
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
        free_.push_back(slot);
    }

    std::mutex mutex_;
    std::vector<Slot*> free_;   // the top is taken next
    std::size_t ordered_ = 0;   // how many slots from the bottom of the stack are in order
    std::size_t given_since_ordered_ = 0;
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
