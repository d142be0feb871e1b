// Numbers and booleans. A number keeps whether it is an integer (up to 64 bits) or a real, and
// booleans are a type of their own, so that property lists keep the three apart.
#pragma once

#include "platform/cf/base.h"

class NSNumber : public NSObject {
public:
    enum class Kind { integer, real, boolean };
    static NSNumber* numberWithInteger(SInt64 value);   // autoreleased
    static NSNumber* numberWithDouble(double value);    // autoreleased
    static NSNumber* numberWithBool(bool value);        // the shared boolean
    static constexpr const NSNumber* sharedBoolean(bool value);

    NSNumber(Kind kind, SInt64 integer, double real) : kind_(kind), integer_(integer), real_(real) {}
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;

    Kind kind() const { return kind_; }
    SInt64 longLongValue() const;
    double doubleValue() const;
    bool boolValue() const;

private:
    // The two process-wide booleans (kCFBooleanTrue, kCFBooleanFalse): never freed.
    constexpr NSNumber(Immortal tag, bool value)
        : NSObject(tag), kind_(Kind::boolean), integer_(value ? 1 : 0), real_(value ? 1.0 : 0.0) {}
    union ImmortalStorage;   // holds a boolean that is never destroyed, not even at exit
    static ImmortalStorage sTrue;
    static ImmortalStorage sFalse;

    Kind kind_;
    SInt64 integer_;
    double real_;
};

union NSNumber::ImmortalStorage {
    NSNumber value;
    constexpr explicit ImmortalStorage(bool b) : value(Immortal{}, b) {}
    ~ImmortalStorage() {}
};
constexpr const NSNumber* NSNumber::sharedBoolean(bool value) { return value ? &sTrue.value : &sFalse.value; }

using CFNumberRef = const NSNumber*;
using CFBooleanRef = const NSNumber*;

enum CFNumberType : CFIndex {
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
    kCFNumberNSIntegerType = 15,
    kCFNumberCGFloatType = 16,
};

CFTypeID CFNumberGetTypeID();
CFTypeID CFBooleanGetTypeID();
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value);
// Converts to the asked type; false when the value did not fit exactly (the stored value is then
// the nearest the type holds).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
CFNumberType CFNumberGetType(CFNumberRef number);            // kCFNumberSInt64Type or kCFNumberFloat64Type
Boolean CFNumberIsFloatType(CFNumberRef number);
CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void* context);
Boolean CFBooleanGetValue(CFBooleanRef boolean);
