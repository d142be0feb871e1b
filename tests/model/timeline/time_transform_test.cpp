#include "model/timeline/time_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kTimes[] = {0.0, 0.0000004, 1.0, 12.3456789, 5400.25, 35'999'999.5, 36'000'000.0, 36'000'003.0};
constexpr SInt32 kTransformingSelectors[] = {1, 2, 3, 4, 5, 7, -1, 1000, std::numeric_limits<SInt32>::min()};

TEST(TimeTransform, WritesWithTheUnchangingSelector)
{
    EXPECT_EQ(KQGetRandomWobValue(), 0);
}

TEST(TimeTransform, SelectorsZeroAndSixKeepEveryBit)
{
    const double values[] = {-3.5, -0.0, 0.0, 0.1, 12.3456789, 36'000'000.0, 36'000'001.0,
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
    for (const SInt32 selector : {0, 6, KQGetRandomWobValue()}) {
        for (const double value : values) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(KQWobSave(value, selector)), std::bit_cast<std::uint64_t>(value))
                << selector << " " << value;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(KQWobLoad(value, selector)), std::bit_cast<std::uint64_t>(value))
                << selector << " " << value;
        }
    }
}

TEST(TimeTransform, EverySelectorRoundTrips)
{
    for (const SInt32 selector : kTransformingSelectors) {
        for (const double time : kTimes) {
            const double tolerance = 1e-12 * std::max(1.0, std::abs(time));
            EXPECT_NEAR(KQWobLoad(KQWobSave(time, selector), selector), time, tolerance) << selector << " " << time;
        }
    }
}

TEST(TimeTransform, TransformingSelectorsChangeTimesDistinctlyAndKeepTheirOrder)
{
    for (const SInt32 selector : {1, 2, 3, 4, 5}) {
        EXPECT_NE(KQWobSave(10.0, selector), 10.0) << selector;
        for (const SInt32 other : {1, 2, 3, 4, 5}) {
            if (other != selector) {
                EXPECT_NE(KQWobSave(10.0, selector), KQWobSave(10.0, other)) << selector << " " << other;
            }
        }
    }
    for (const SInt32 selector : kTransformingSelectors) {
        for (std::size_t i = 1; i < std::size(kTimes); ++i)
            EXPECT_LT(KQWobSave(kTimes[i - 1], selector), KQWobSave(kTimes[i], selector)) << selector << " " << i;
    }
}

}  // namespace
