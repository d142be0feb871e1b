#include "core/numeric.h"

#include "core/error_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

constexpr double kTurn = 6.283185307179586;   // 2 pi: a full turn in radians

// Byte strings hold 255 characters: "0." and at most 253 decimals.
constexpr SInt32 kMostDecimalsInText = 253;

}  // namespace

void swap(SInt32& a, SInt32& b)
{
    std::swap(a, b);
}

void Sort_smallest_first(SInt32& a, SInt32& b)
{
    if (b < a)
        std::swap(a, b);
}

void Swap_biggest_first(SInt32& a, SInt32& b)
{
    if (a < b)
        std::swap(a, b);
}

void Sort_ascending(double& a, double& b)
{
    if (b < a)
        std::swap(a, b);
}

SInt32& Toggle(SInt32& a)
{
    a = a == 0 ? 1 : 0;
    return a;
}

SInt32 Sign(double x)
{
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

SInt32 BIT__test(SInt32 word, SInt32 mask)
{
    return (word & mask) != 0 ? 1 : 0;
}

SInt32 BIT__Add(SInt32& word, SInt32 mask)
{
    word |= mask;
    return 0;
}

SInt32 BIT__Remove(SInt32& word, SInt32 mask)
{
    word &= ~mask;
    return 0;
}

double Degrees_to_Radians(double degrees)
{
    return degrees / 360 * kTurn;
}

double Radians_to_Degrees(double radians)
{
    return radians / kTurn * 360;
}

SInt32 Degrees_to_Points(double centre_x, double centre_y, double degrees, double radius, double& x, double& y)
{
    double theta = (360 - degrees + 90) / 360 * kTurn;
    x = centre_x + radius * std::cos(theta);
    y = centre_y - radius * std::sin(theta);
    return 0;
}

double Points_to_degrees(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y1 - y2;
    if (dy == 0)
        return x2 > x1 ? 90 : x2 < x1 ? 270 : 0;
    if (dx == 0)
        return y2 > y1 ? 180 : 0;
    double a = std::atan(dx / dy) / kTurn * 360;
    if (x2 > x1 && y2 < y1)
        return a;
    if (y2 > y1)
        return a + 180;
    return a + 360;
}

SInt32 Dim_double(Handle& out, SInt32 n)
{
    out = n < 0 ? nullptr : NewHandleClear((Size{n} + 2) * Size{sizeof(double)});
    return out ? 1 : 0;
}

namespace {

// The classic in-place heap sort of positions 1..n (n >= 2).
void heapsort(SInt32 n, double* numbers, SInt32* indexes)
{
    SInt32 l = n / 2 + 1;
    SInt32 last = n;
    for (;;) {
        double number;
        SInt32 index;
        if (l > 1) {
            --l;
            number = numbers[l];
            index = indexes[l];
        } else {
            number = numbers[last];
            index = indexes[last];
            numbers[last] = numbers[1];
            indexes[last] = indexes[1];
            if (--last == 1) {
                numbers[1] = number;
                indexes[1] = index;
                return;
            }
        }
        // Sift the saved element down from l within 1..last.
        SInt32 i = l;
        SInt32 child = l + l;
        while (child <= last) {
            if (child < last && numbers[child] < numbers[child + 1])
                ++child;
            if (!(number < numbers[child]))
                break;
            numbers[i] = numbers[child];
            indexes[i] = indexes[child];
            i = child;
            child += child;
        }
        numbers[i] = number;
        indexes[i] = index;
    }
}

bool holds(Handle h, SInt32 n, Size element_size)
{
    return h && GetHandleSize(h) >= (Size{n} + 1) * element_size;
}

}  // namespace

void Heapsort_double_and_index(SInt32 n, Handle numbers, Handle indexes)
{
    if (n < 2)
        return;
    if (!holds(numbers, n, sizeof(double)) || !holds(indexes, n, sizeof(SInt32))) {
        Bug(PSTR("Heapsort_double_and_index: handle too small"), n);
        return;
    }
    heapsort(n, reinterpret_cast<double*>(*numbers), reinterpret_cast<SInt32*>(*indexes));
}

double Random_01()
{
    static std::once_flag seeded;
    std::call_once(seeded, [] { srandom(static_cast<unsigned>(std::time(nullptr))); });
    for (;;) {
        double value = static_cast<double>(random()) / 2147483647.0;
        if (value > 0 && value < 1)
            return value;
    }
}

double Random_01(double range)
{
    return Random_01() * range;
}

void Initialise_random_X_seed() {}

void Set_Random_Seed_To_Same_Start() {}

SInt32 Get_Decimal_Places_Limits(double x, SInt32& decimals, SInt32 digits, SInt32 limit, SInt32 significant)
{
    if (!std::isfinite(x)) {
        decimals = 0;
        return 1;
    }
    SInt32 n = std::clamp(digits, 0, kMostDecimalsInText - 1);
    double whole;
    double fraction = std::modf(std::fabs(x), &whole);
    char text[2 + kMostDecimalsInText];
    std::to_chars(text, text + sizeof text, fraction, std::chars_format::fixed, n + 1);

    // text[0] is position -1, the point position 0, decimal k position k.
    auto isNonZero = [&text](SInt32 position) { return text[position + 1] != '0'; };
    SInt32 last = 0;
    for (SInt32 position = n; position > 0; --position) {
        if (isNonZero(position)) {
            last = position;
            break;
        }
    }
    SInt32 first = 0;
    if (isNonZero(-1)) {
        first = -1;
    } else {
        for (SInt32 position = 1; position <= n; ++position) {
            if (isNonZero(position)) {
                first = position;
                break;
            }
        }
    }

    if (last <= limit)
        decimals = last;
    else if (first >= limit)
        decimals = first + significant - 1;
    else
        decimals = limit;
    return 1;
}

Boolean isNumber(CFStringRef text)
{
    if (!text)
        return false;
    const std::u16string& characters = text->characters();
    auto isDigitOrPoint = [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; };
    return std::all_of(characters.begin(), characters.end(), isDigitOrPoint)
        && std::count(characters.begin(), characters.end(), u'.') <= 1;
}

namespace {

template <typename Up, typename Down>
void scaleInto(double& value, double low, double high, Up up, Down down)
{
    value = std::abs(value);
    while (value != 0 && value < low && std::isfinite(value))
        value = up(value);
    while (value > high && std::isfinite(value))
        value = down(value);
}

}  // namespace

SInt32 Limit_Range(double& value, double low, double high)
{
    scaleInto(value, low, high, [](double v) { return v * 10; }, [](double v) { return v / 10; });
    return 0;
}

double& Limit_to_between(double& value, double low, double high)
{
    scaleInto(value, low, high, [](double v) { return v * 2.443487; }, [](double v) { return v * 0.58376465; });
    return value;
}
