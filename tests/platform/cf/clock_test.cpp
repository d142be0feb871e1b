#include "platform/cf/clock.h"

#include "support/environment.h"

#include <gtest/gtest.h>

TEST(Clock, TicksAreSixtiethsOfUptimeAndWrapAt32Bits)
{
    struct Case {
        double uptime;
        UInt32 ticks;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.0, 60},
        {1.0 / 60.0 * 2.5, 2},
        {1000.0, 60000},
        {4294967296.0 / 60.0 + 1.0, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FakeClock(c.uptime).ticks(), c.ticks) << c.uptime;
}

TEST(Clock, AnInstalledClockReplacesTheSystemClockUntilRemoved)
{
    {
        testsupport::ScopedFakeClock fake(50.0, 2e9);
        EXPECT_EQ(&platform::clock(), &fake);
        fake.advance(0.5);
        EXPECT_EQ(platform::clock().uptimeSeconds(), 50.5);
        EXPECT_EQ(platform::clock().wallSecondsSince1970(), 2e9 + 0.5);
    }
    const double first = platform::clock().uptimeSeconds();
    EXPECT_GT(first, 0.0);
    EXPECT_GE(platform::clock().uptimeSeconds(), first);
    EXPECT_GT(platform::clock().wallSecondsSince1970(), 1.5e9);
}
