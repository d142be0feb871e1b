#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(Numeric, PairsAndFlags)
{
    SInt32 a = 5, b = 2;
    Sort_smallest_first(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    Swap_biggest_first(a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);

    double x = 2.5, y = -1;
    Sort_ascending(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2.5);

    SInt32 t = 5;
    EXPECT_EQ(Toggle(t), 0);
    EXPECT_EQ(Toggle(t), 1);

    EXPECT_EQ(Sign(-0.5), -1);
    EXPECT_EQ(Sign(0.0), 0);
    EXPECT_EQ(Sign(3.0), 1);

    SInt32 word = 0b0101;
    EXPECT_EQ(BIT__test(word, 0b0100), 1);
    EXPECT_EQ(BIT__test(word, 0b1010), 0);
    BIT__Add(word, 0b1000);
    BIT__Remove(word, 0b0001);
    EXPECT_EQ(word, 0b1100);
}

TEST(Numeric, BearingsBetweenPoints)
{
    struct Case {
        double x2, y2, bearing;
    };
    const Case cases[] = {
        {10, 0, 90},     {0, -10, 0},     {0, 10, 180},     {-10, 0, 270},   {0, 0, 0},
        {10, -10, 45},   {10, 10, 135},   {-10, 10, 225},   {-10, -10, 315},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Points_to_degrees(0, 0, c.x2, c.y2), c.bearing, 1e-9) << c.x2 << "," << c.y2;
}

TEST(Numeric, PointsAtBearingRoundTrip)
{
    double x, y;
    EXPECT_EQ(Degrees_to_Points(100, 100, 90, 10, x, y), 0);
    EXPECT_NEAR(x, 110, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);
    Degrees_to_Points(100, 100, 0, 10, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 90, 1e-9);
    for (double angle = 1; angle < 360; angle += 7) {
        Degrees_to_Points(50, -20, angle, 33, x, y);
        EXPECT_NEAR(Points_to_degrees(50, -20, x, y), angle, 1e-9) << angle;
    }
    EXPECT_NEAR(Radians_to_Degrees(Degrees_to_Radians(123)), 123, 1e-12);
}

TEST(Numeric, DecimalPlaces)
{
    struct Case {
        double x;
        SInt32 digits, limit, significant, expected;
    };
    const Case cases[] = {
        {3.25, 20, 0, 2, 2},
        {0.0004, 20, 0, 2, 5},
        {7, 20, 0, 2, 0},
        {-3.25, 20, 0, 2, 2},
        {3.25, 20, 3, 2, 2},        // last decimal within the limit
        {0.123456, 20, 3, 2, 3},    // first decimal before the limit: the limit
        {0.0004, 20, 2, 3, 6},
        {0.5, 1000, 0, 1, 1},       // more digits than a byte string holds
        {INFINITY, 20, 0, 2, 0},
        {NAN, 20, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SInt32 out = -99;
        EXPECT_EQ(Get_Decimal_Places_Limits(c.x, out, c.digits, c.limit, c.significant), 1);
        EXPECT_EQ(out, c.expected) << c.x;
    }
}

TEST(Numeric, IsNumber)
{
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"12.5", true}, {"007", true}, {".", true},   {"", true},
        {"1.2.3", false}, {"-3", false}, {"1e5", false}, {" 1", false},
    };
    for (const Case& c : cases) {
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text));
        EXPECT_EQ(bool(isNumber(text)), c.expected) << '"' << c.text << '"';
    }
    EXPECT_FALSE(isNumber(nullptr));
}

TEST(Numeric, RandomStaysInsideOpenInterval)
{
    for (int i = 0; i < 1000; ++i) {
        double value = Random_01();
        EXPECT_GT(value, 0);
        EXPECT_LT(value, 1);
        double scaled = Random_01(5);
        EXPECT_GT(scaled, 0);
        EXPECT_LT(scaled, 5);
    }
}

struct DoubleHandles {
    Handle numbers = nullptr;
    Handle indexes = nullptr;
    ~DoubleHandles()
    {
        DisposeHandle(numbers);
        DisposeHandle(indexes);
    }
};

// Positions 1..n of numbers and indexes, in handles with an unused position 0.
void fill(DoubleHandles& h, const std::vector<double>& numbers, const std::vector<SInt32>& indexes)
{
    ASSERT_EQ(Dim_double(h.numbers, static_cast<SInt32>(numbers.size())), 1);
    h.indexes = NewHandleClear(static_cast<Size>((indexes.size() + 1) * sizeof(SInt32)));
    auto* n = reinterpret_cast<double*>(*h.numbers);
    auto* i = reinterpret_cast<SInt32*>(*h.indexes);
    n[0] = -1000;
    i[0] = -1000;
    for (size_t k = 0; k < numbers.size(); ++k) {
        n[k + 1] = numbers[k];
        i[k + 1] = indexes[k];
    }
}

TEST(Numeric, DimDoubleGivesZeroFilledBlock)
{
    Handle h = nullptr;
    EXPECT_EQ(Dim_double(h, 0), 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 16);
    EXPECT_EQ(reinterpret_cast<double*>(*h)[0], 0);
    EXPECT_EQ(reinterpret_cast<double*>(*h)[1], 0);
    DisposeHandle(h);
    EXPECT_EQ(Dim_double(h, -1), 0);
    EXPECT_EQ(h, nullptr);
}

TEST(Numeric, HeapsortCarriesIndexes)
{
    const std::vector<double> numbers{3.5, -1, 8, 2, 2, 0, 13, -7, 4.25};
    std::vector<SInt32> indexes;
    for (size_t k = 0; k < numbers.size(); ++k)
        indexes.push_back(static_cast<SInt32>(k + 1) * 10);

    DoubleHandles h;
    fill(h, numbers, indexes);
    SInt32 n = static_cast<SInt32>(numbers.size());
    Heapsort_double_and_index(n, h.numbers, h.indexes);
    auto* sorted = reinterpret_cast<double*>(*h.numbers);
    auto* carried = reinterpret_cast<SInt32*>(*h.indexes);
    EXPECT_EQ(sorted[0], -1000);
    EXPECT_EQ(carried[0], -1000);
    for (SInt32 k = 1; k <= n; ++k) {
        if (k > 1) {
            EXPECT_LE(sorted[k - 1], sorted[k]);
        }
        EXPECT_EQ(numbers[carried[k] / 10 - 1], sorted[k]) << k;
    }
}

TEST(Numeric, HeapsortSmallCases)
{
    DoubleHandles three;
    fill(three, {3, 1, 2}, {10, 20, 30});
    Heapsort_double_and_index(3, three.numbers, three.indexes);
    auto* numbers = reinterpret_cast<double*>(*three.numbers);
    auto* indexes = reinterpret_cast<SInt32*>(*three.indexes);
    EXPECT_EQ(std::vector<double>(numbers + 1, numbers + 4), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<SInt32>(indexes + 1, indexes + 4), (std::vector<SInt32>{20, 30, 10}));

    DoubleHandles one;
    fill(one, {5}, {10});
    Heapsort_double_and_index(1, one.numbers, one.indexes);
    EXPECT_EQ(reinterpret_cast<double*>(*one.numbers)[1], 5);

    // Handles too small for the count are left alone.
    Heapsort_double_and_index(3, one.numbers, one.indexes);
    EXPECT_EQ(reinterpret_cast<double*>(*one.numbers)[1], 5);
    Heapsort_double_and_index(3, nullptr, nullptr);
}

}  // namespace

TEST(SmallUtilities, ValuesScaledIntoARangeByTheirFactors)
{
    const struct {
        double value, low, high, limited;
    } ranges[] = {{-250, 1, 100, 25}, {0.003, 1, 100, 3}, {50, 1, 100, 50}, {0, 1, 100, 0}};
    for (const auto& c : ranges) {
        double value = c.value;
        EXPECT_EQ(Limit_Range(value, c.low, c.high), 0);
        EXPECT_DOUBLE_EQ(value, c.limited) << c.value;
    }
    double value = -3;
    EXPECT_DOUBLE_EQ(Limit_to_between(value, 0.5, 2), 3 * 0.58376465);
    value = 0.1;
    EXPECT_DOUBLE_EQ(Limit_to_between(value, 0.5, 2), 0.1 * 2.443487 * 2.443487);
}
