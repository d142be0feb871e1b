// Filling memory before a recording: it stops at the floor it leaves to the system, at the time
// limit, and takes nothing when the system's memory cannot be read.
#include "core/memory_purge.h"

#include "platform/toolbox/memory_figures.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryPurge, TheFloorIsATenthOfTheMachinesMemoryAndAtLeast256MB)
{
    struct Case {
        double totalMB, floorMB;
    };
    for (const Case& c : {Case{1000, 256}, Case{2560, 256}, Case{4000, 400}, Case{65536, 6553.6}, Case{-1, 256}})
        EXPECT_DOUBLE_EQ(MEMORY_Purge_Floor_MB(c.totalMB), c.floorMB) << c.totalMB;
}

// The system's available memory falls by 10 MB with each block taken, as it does when the blocks'
// pages are touched; each block takes a second of the minute allowed, so only the floor ends the
// purge (and a purge that passed the floor would still end).
TEST(MemoryPurge, BlocksAreTakenUntilTheNextWouldPassTheFloor)
{
    testsupport::ScopedFakeClock clock;
    struct Case {
        double availableMB, totalMB;
        std::size_t blocks;
    };
    for (const Case& c : {Case{400, 1000, 14}, Case{500, 4000, 10}, Case{266, 1000, 1}, Case{265, 1000, 0}, Case{100, 1000, 0}, Case{-1, 1000, 0}}) {
        double available = c.availableMB;
        const auto reading = [&] {
            clock.advance(1);
            const double now = available;
            if (available >= 0)
                available -= 10;
            return now;
        };
        EXPECT_EQ(MEMORY_Purge(60, reading, c.totalMB), c.blocks) << c.availableMB << " of " << c.totalMB;
    }
}

TEST(MemoryPurge, TheTimeLimitEndsThePurgeAndALimitOf0TakesOneBlock)
{
    testsupport::ScopedFakeClock clock;
    struct Case {
        double seconds;
        std::size_t blocks;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{5, 5}}) {
        const auto reading = [&] {
            clock.advance(1);   // each block takes a second
            return 100000.0;
        };
        EXPECT_EQ(MEMORY_Purge(c.seconds, reading, 200000), c.blocks) << c.seconds;
    }
}

TEST(MemoryFigures, TheSystemAndTheProcessAreRead)
{
    const double total = MEMORY__Get_Total_Physical_RAM_MB();
    const double available = MEMORY__Get_Total_System_Memory_Free_MB();
    EXPECT_GT(total, 0);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);
    const double resident = MEMORY_APP__MB();
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, MEMORY_APP__Virtual_Memory_MB());
}

}  // namespace
