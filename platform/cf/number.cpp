// Numbers and booleans: integers up to 64 bits, reals, and the two shared booleans.
#include "platform/cf/number.h"

#include "platform/cf/string.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr CFTypeID kNumberTypeID = 22;
constexpr CFTypeID kBooleanTypeID = 21;

// The integer that a real equals exactly, when there is one.
bool exactInteger(double value, SInt64* out)
{
    if (!std::isfinite(value) || value != std::trunc(value))
        return false;
    if (value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        return false;
    *out = static_cast<SInt64>(value);
    return true;
}

CFHashCode hashInteger(SInt64 value)
{
    auto bits = static_cast<UInt64>(value);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<CFHashCode>(bits);
}

// Compares an integer with a real by value, exactly.
CFComparisonResult compareIntegerReal(SInt64 integer, double real)
{
    if (std::isnan(real))
        return kCFCompareLessThan;   // NaN sorts after every number, as on the platform
    if (real >= 9223372036854775808.0)
        return kCFCompareLessThan;
    if (real < -9223372036854775808.0)
        return kCFCompareGreaterThan;
    double whole = std::trunc(real);
    auto wholeInteger = static_cast<SInt64>(whole);
    if (integer < wholeInteger)
        return kCFCompareLessThan;
    if (integer > wholeInteger)
        return kCFCompareGreaterThan;
    if (real > whole)
        return kCFCompareLessThan;
    if (real < whole)
        return kCFCompareGreaterThan;
    return kCFCompareEqualTo;
}

CFComparisonResult compareReals(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        if (std::isnan(a) && std::isnan(b))
            return kCFCompareEqualTo;
        return std::isnan(a) ? kCFCompareGreaterThan : kCFCompareLessThan;
    }
    if (a < b)
        return kCFCompareLessThan;
    if (a > b)
        return kCFCompareGreaterThan;
    return kCFCompareEqualTo;
}

template <typename T>
bool storeInteger(const NSNumber* number, void* out)
{
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    T result;
    bool exact = true;
    if (number->kind() == NSNumber::Kind::real) {
        double value = number->doubleValue();
        if (std::isnan(value)) {
            result = 0;
            exact = false;
        } else if (value <= static_cast<double>(lo)) {
            result = lo;
            exact = value == static_cast<double>(lo);
        } else if (value >= -static_cast<double>(lo)) {   // 2^(bits-1): above hi (exact as a double)
            result = hi;
            exact = false;
        } else {
            double whole = std::trunc(value);
            result = static_cast<T>(whole);
            exact = whole == value;
        }
    } else {
        SInt64 value = number->longLongValue();
        if (value < static_cast<SInt64>(lo)) {
            result = lo;
            exact = false;
        } else if (value > static_cast<SInt64>(hi)) {
            result = hi;
            exact = false;
        } else {
            result = static_cast<T>(value);
        }
    }
    std::memcpy(out, &result, sizeof result);
    return exact;
}

}  // namespace

constinit NSNumber::ImmortalStorage NSNumber::sTrue(true);
constinit NSNumber::ImmortalStorage NSNumber::sFalse(false);

const CFBooleanRef kCFBooleanTrue = NSNumber::sharedBoolean(true);
const CFBooleanRef kCFBooleanFalse = NSNumber::sharedBoolean(false);

NSNumber* NSNumber::numberWithInteger(SInt64 value)
{
    return const_cast<NSNumber*>(
        static_cast<const NSNumber*>(CFAutorelease(new NSNumber(Kind::integer, value, static_cast<double>(value)))));
}

NSNumber* NSNumber::numberWithDouble(double value)
{
    return const_cast<NSNumber*>(
        static_cast<const NSNumber*>(CFAutorelease(new NSNumber(Kind::real, 0, value))));
}

NSNumber* NSNumber::numberWithBool(bool value) { return value ? &sTrue.value : &sFalse.value; }

CFTypeID NSNumber::typeID() const { return kind_ == Kind::boolean ? kBooleanTypeID : kNumberTypeID; }

bool NSNumber::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* number = dynamic_cast<const NSNumber*>(other);
    if (!number)
        return false;
    if ((kind_ == Kind::boolean) != (number->kind_ == Kind::boolean))
        return false;
    if (kind_ == Kind::boolean)
        return integer_ == number->integer_;
    return CFNumberCompare(this, number, nullptr) == kCFCompareEqualTo;
}

CFHashCode NSNumber::hash() const
{
    switch (kind_) {
    case Kind::boolean:
        return integer_ ? 0x9e3779b9UL : 0x85ebca6bUL;
    case Kind::integer:
        return hashInteger(integer_);
    case Kind::real: {
        SInt64 whole;
        if (exactInteger(real_, &whole))
            return hashInteger(whole);
        if (std::isnan(real_))
            return 0x7ff8;
        UInt64 bits;
        std::memcpy(&bits, &real_, sizeof bits);
        return hashInteger(static_cast<SInt64>(bits));
    }
    }
    return 0;
}

NSString* NSNumber::copyDescription() const
{
    char text[64];
    switch (kind_) {
    case Kind::boolean:
        std::snprintf(text, sizeof text, "%d", integer_ ? 1 : 0);
        break;
    case Kind::integer:
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(integer_));
        break;
    case Kind::real:
        if (std::isnan(real_)) {
            std::snprintf(text, sizeof text, "nan");
        } else if (std::isinf(real_)) {
            std::snprintf(text, sizeof text, real_ > 0 ? "inf" : "-inf");
        } else {
            // The shortest "%g" form that reads back as the same value ('.' whatever the locale).
            for (int precision = 6; precision <= 17; ++precision) {
                std::snprintf(text, sizeof text, "%.*g", precision, real_);
                for (char* c = text; *c; ++c)
                    if (*c == ',')
                        *c = '.';
                if (std::strtod(text, nullptr) == real_ || precision == 17)
                    break;
            }
        }
        break;
    }
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

SInt64 NSNumber::longLongValue() const
{
    if (kind_ != Kind::real)
        return integer_;
    SInt64 result = 0;
    storeInteger<SInt64>(this, &result);
    return result;
}

double NSNumber::doubleValue() const { return kind_ == Kind::real ? real_ : static_cast<double>(integer_); }

bool NSNumber::boolValue() const { return kind_ == Kind::real ? real_ != 0.0 : integer_ != 0; }

CFTypeID CFNumberGetTypeID() { return kNumberTypeID; }
CFTypeID CFBooleanGetTypeID() { return kBooleanTypeID; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value)
{
    if (!value)
        return nullptr;
    auto integer = [](SInt64 v) { return new NSNumber(NSNumber::Kind::integer, v, static_cast<double>(v)); };
    auto real = [](double v) { return new NSNumber(NSNumber::Kind::real, 0, v); };
    switch (type) {
    case kCFNumberSInt8Type:
        return integer(*static_cast<const SInt8*>(value));
    case kCFNumberCharType:
        return integer(*static_cast<const signed char*>(value));
    case kCFNumberSInt16Type:
        return integer(*static_cast<const SInt16*>(value));
    case kCFNumberShortType:
        return integer(*static_cast<const short*>(value));
    case kCFNumberSInt32Type:
        return integer(*static_cast<const SInt32*>(value));
    case kCFNumberIntType:
        return integer(*static_cast<const int*>(value));
    case kCFNumberSInt64Type:
        return integer(*static_cast<const SInt64*>(value));
    case kCFNumberLongType:
        return integer(*static_cast<const long*>(value));
    case kCFNumberLongLongType:
        return integer(*static_cast<const long long*>(value));
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
        return integer(*static_cast<const CFIndex*>(value));
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        return real(*static_cast<const float*>(value));
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
        return real(*static_cast<const double*>(value));
    }
    return nullptr;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value)
{
    if (!number || !value)
        return false;
    switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return storeInteger<SInt8>(number, value);
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return storeInteger<SInt16>(number, value);
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        return storeInteger<SInt32>(number, value);
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
        return storeInteger<SInt64>(number, value);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: {
        float result;
        bool exact;
        if (number->kind() == NSNumber::Kind::real) {
            double d = number->doubleValue();
            result = static_cast<float>(d);
            exact = std::isnan(d) || static_cast<double>(result) == d;
        } else {
            SInt64 i = number->longLongValue();
            result = static_cast<float>(i);
            exact = compareIntegerReal(i, static_cast<double>(result)) == kCFCompareEqualTo;
        }
        std::memcpy(value, &result, sizeof result);
        return exact;
    }
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType: {
        double result = number->doubleValue();
        bool exact = number->kind() == NSNumber::Kind::real ||
                     compareIntegerReal(number->longLongValue(), result) == kCFCompareEqualTo;
        std::memcpy(value, &result, sizeof result);
        return exact;
    }
    }
    return false;
}

CFNumberType CFNumberGetType(CFNumberRef number)
{
    if (number && number->kind() == NSNumber::Kind::real)
        return kCFNumberFloat64Type;
    return kCFNumberSInt64Type;
}

Boolean CFNumberIsFloatType(CFNumberRef number) { return number && number->kind() == NSNumber::Kind::real; }

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*)
{
    if (!a || !b)
        return a == b ? kCFCompareEqualTo : (a ? kCFCompareGreaterThan : kCFCompareLessThan);
    bool aReal = a->kind() == NSNumber::Kind::real;
    bool bReal = b->kind() == NSNumber::Kind::real;
    if (!aReal && !bReal) {
        SInt64 x = a->longLongValue(), y = b->longLongValue();
        return x < y ? kCFCompareLessThan : (x > y ? kCFCompareGreaterThan : kCFCompareEqualTo);
    }
    if (aReal && bReal)
        return compareReals(a->doubleValue(), b->doubleValue());
    if (!aReal)
        return compareIntegerReal(a->longLongValue(), b->doubleValue());
    return static_cast<CFComparisonResult>(-compareIntegerReal(b->longLongValue(), a->doubleValue()));
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) { return boolean && boolean->boolValue(); }
