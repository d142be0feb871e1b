// Typed reading and making of the property-list values that matrix columns, rows and snapshots
// are made of. Readers answer null or false for a missing value or one of another type.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

namespace matrix {

inline bool isArray(CFTypeRef v) { return v && CFGetTypeID(v) == CFArrayGetTypeID(); }
inline bool isString(CFTypeRef v) { return v && CFGetTypeID(v) == CFStringGetTypeID(); }
inline bool isNumber(CFTypeRef v) { return v && CFGetTypeID(v) == CFNumberGetTypeID(); }
inline bool isDictionary(CFTypeRef v) { return v && CFGetTypeID(v) == CFDictionaryGetTypeID(); }

// Element i of an array, or null outside it.
inline CFTypeRef elementAt(CFArrayRef array, CFIndex i)
{
    return array && i >= 0 && i < CFArrayGetCount(array) ? CFArrayGetValueAtIndex(array, i) : nullptr;
}
inline CFArrayRef arrayAt(CFArrayRef array, CFIndex i)
{
    CFTypeRef v = elementAt(array, i);
    return isArray(v) ? static_cast<CFArrayRef>(v) : nullptr;
}
inline CFStringRef stringAt(CFArrayRef array, CFIndex i)
{
    CFTypeRef v = elementAt(array, i);
    return isString(v) ? static_cast<CFStringRef>(v) : nullptr;
}
inline CFTypeRef valueFor(CFDictionaryRef d, const char* key)
{
    return isDictionary(d) ? CFDictionaryGetValue(d, __CFStringMakeConstantString(key)) : nullptr;
}

// A new number holding the 32-bit value; the caller releases it.
inline CFNumberRef createInt32(SInt32 value) { return CFNumberCreate(nullptr, kCFNumberSInt32Type, &value); }
inline CFRef<CFNumberRef> int32Number(SInt32 value) { return CFRef<CFNumberRef>::adopt(createInt32(value)); }

// A deep copy whose containers and leaves are all mutable.
inline CFRef<CFTypeRef> deepCopy(CFTypeRef value)
{
    return CFRef<CFTypeRef>::adopt(CFPropertyListCreateDeepCopy(nullptr, value, kCFPropertyListMutableContainersAndLeaves));
}

// A new empty mutable array holding objects.
inline CFRef<CFMutableArrayRef> newArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

}  // namespace matrix

namespace matrix {

// One line on the diagnostic console (standard error), printf style. Any thread.
void matrixLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A switch of the "Matrix" preference pane (main thread).
bool matrixPreference(const char* key);

}  // namespace matrix
