#include "dictionary_values.h"

#include "platform/cf/number.h"
#include "timeline_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace timeline {

namespace {

const void* valueOfType(CFDictionaryRef dictionary, CFStringRef key, CFTypeID type)
{
    const void* value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    return value && CFGetTypeID(value) == type ? value : nullptr;
}

}  // namespace

CFStringRef stringValue(CFDictionaryRef dictionary, CFStringRef key)
{
    return static_cast<CFStringRef>(valueOfType(dictionary, key, CFStringGetTypeID()));
}

CFArrayRef arrayValue(CFDictionaryRef dictionary, CFStringRef key)
{
    return static_cast<CFArrayRef>(valueOfType(dictionary, key, CFArrayGetTypeID()));
}

CFDictionaryRef dictionaryValue(CFDictionaryRef dictionary, CFStringRef key)
{
    return static_cast<CFDictionaryRef>(valueOfType(dictionary, key, CFDictionaryGetTypeID()));
}

CFDictionaryRef dictionaryAt(CFArrayRef array, CFIndex n)
{
    const void* value = CFArrayGetValueAtIndex(array, n);
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

double realValue(CFDictionaryRef dictionary, CFStringRef key, double missing)
{
    const auto number = static_cast<CFNumberRef>(valueOfType(dictionary, key, CFNumberGetTypeID()));
    double value = missing;
    if (number)
        CFNumberGetValue(number, kCFNumberDoubleType, &value);
    return value;
}

SInt64 integerValue(CFDictionaryRef dictionary, CFStringRef key, SInt64 missing)
{
    const auto number = static_cast<CFNumberRef>(valueOfType(dictionary, key, CFNumberGetTypeID()));
    if (!number)
        return missing;
    if (CFNumberIsFloatType(number)) {
        double real = 0;
        CFNumberGetValue(number, kCFNumberDoubleType, &real);
        return std::isfinite(real) ? static_cast<SInt64>(std::clamp(real, -2147483648.0, 2147483647.0)) : missing;
    }
    SInt64 value = 0;
    CFNumberGetValue(number, kCFNumberSInt64Type, &value);
    return std::clamp<SInt64>(value, INT32_MIN, INT32_MAX);
}

bool flagValue(CFDictionaryRef dictionary, CFStringRef key)
{
    const void* value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    if (value && CFGetTypeID(value) == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    return integerValue(dictionary, key) != 0;
}

Rect storedRect(CFDictionaryRef stored)
{
    const auto side = [&](CFStringRef key) {
        return static_cast<SInt16>(std::clamp<SInt64>(integerValue(stored, key), -32768, 32767));
    };
    return Rect{side(keys::top), side(keys::left), side(keys::bottom), side(keys::right)};
}

}  // namespace timeline
