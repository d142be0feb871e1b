// The slot pool behind instance records and labels.
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/slot_pool.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <vector>

namespace {

struct alignas(16) Record {
    double values[5];
};

TEST(SlotPool, SlotsAreDistinctAlignedInAddressOrderAndReused)
{
    timeline::SlotPool<Record> pool;
    std::vector<void*> taken;
    for (int i = 0; i < 2500; ++i)   // more than two blocks
        taken.push_back(pool.take());
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    EXPECT_TRUE(std::ranges::all_of(taken, [](void* slot) {
        return slot && reinterpret_cast<std::uintptr_t>(slot) % alignof(Record) == 0;
    }));
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.begin() + 1000));
    pool.give(taken[7]);
    EXPECT_EQ(pool.take(), taken[7]);
    for (void* slot : taken)
        pool.give(slot);
}

// Records freed in any order, as a closed timeline frees them, are taken again in address order,
// so that the records of the next timeline lie together again.
TEST(SlotPool, SlotsGivenBackInAnyOrderAreTakenAgainInAddressOrder)
{
    timeline::SlotPool<Record> pool;
    std::vector<void*> taken;
    for (int i = 0; i < 3000; ++i)
        taken.push_back(pool.take());
    std::vector<void*> shuffled = taken;
    std::ranges::shuffle(shuffled, std::mt19937(95));
    for (void* slot : shuffled)
        pool.give(slot);
    std::vector<void*> again;
    for (std::size_t i = 0; i < taken.size(); ++i)
        again.push_back(pool.take());
    EXPECT_TRUE(std::ranges::is_sorted(again));
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), again.size());
    for (void* slot : again)
        pool.give(slot);
}

#if defined(__SANITIZE_ADDRESS__)
// Pooled records are never handed back to the allocator, so the sanitizer must learn of their
// freeing from the pool to catch a use after it.
TEST(SlotPool, FreedRecordsArePoisonedUntilTakenAgain)
{
    auto label = std::make_unique<xLabels_class__>();
    const double* labelField = &label->event_time;
    EXPECT_FALSE(__asan_address_is_poisoned(labelField));
    label.reset();
    EXPECT_TRUE(__asan_address_is_poisoned(labelField));
    EXPECT_EQ(std::make_unique<xLabels_class__>().get()->event_time, 0.0);

    auto record = std::unique_ptr<instance_STRUCT>(new (std::nothrow) instance_STRUCT);
    ASSERT_TRUE(record);
    const double* recordField = &record->event_time;
    record.reset();
    EXPECT_TRUE(__asan_address_is_poisoned(recordField));
}
#endif

}  // namespace
