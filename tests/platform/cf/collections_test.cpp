// The object model and the collections: retain semantics, null callbacks, numbers, equality and
// hashing, autorelease pools, null and out-of-range calls that must not crash.
#include "platform/cf/clock.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Counts its destructions.
class Probe : public NSObject {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }
    CFTypeID typeID() const override { return 9999; }

private:
    int* destroyed_;
};

TEST(CFObject, NullIsIgnored)
{
    EXPECT_EQ(CFRetain(nullptr), nullptr);
    CFRelease(nullptr);
    EXPECT_EQ(CFGetTypeID(nullptr), 0u);
    EXPECT_EQ(CFGetRetainCount(nullptr), 0);
    EXPECT_EQ(CFHash(nullptr), 0u);
    EXPECT_TRUE(CFEqual(nullptr, nullptr));
    EXPECT_FALSE(CFEqual(nullptr, CFSTR("x")));
    EXPECT_EQ(CFAutorelease(nullptr), nullptr);
    CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(CFCopyDescription(nullptr));
    EXPECT_EQ(CFStringToUTF8(description), "(null)");
}

TEST(CFObject, AutoreleasePoolReleasesOncePerAutorelease)
{
    int destroyed = 0;
    {
        NSAutoreleasePool outer;
        auto* kept = new Probe(&destroyed);
        CFRetain(kept);
        CFAutorelease(kept);
        {
            NSAutoreleasePool inner;
            CFAutorelease(new Probe(&destroyed));
            CFAutorelease(new Probe(&destroyed));
        }
        EXPECT_EQ(destroyed, 2);   // the inner pool's objects
        EXPECT_EQ(CFGetRetainCount(kept), 2);
        outer.drain();
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(CFGetRetainCount(kept), 1);
        CFAutorelease(kept);       // into the drained, still open pool
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(CFObject, AutoreleaseWithoutPoolLeaksInsteadOfFreeing)
{
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    std::thread([object] { CFAutorelease(object); }).join();   // pools are per thread: a new one has none
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(CFGetRetainCount(object), 1);
    CFRelease(object);
    EXPECT_EQ(destroyed, 1);
}

TEST(CFNumber, KindsConversionsAndEquality)
{
    SInt64 big = std::numeric_limits<SInt64>::max();
    auto integer = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &big));
    SInt32 small = 0;
    EXPECT_FALSE(CFNumberGetValue(integer, kCFNumberSInt32Type, &small));
    EXPECT_EQ(small, std::numeric_limits<SInt32>::max());
    SInt64 back = 0;
    EXPECT_TRUE(CFNumberGetValue(integer, kCFNumberSInt64Type, &back));
    EXPECT_EQ(back, big);
    double asDouble = 0;
    EXPECT_FALSE(CFNumberGetValue(integer, kCFNumberFloat64Type, &asDouble));   // 2^63 - 1 is not a double
    EXPECT_EQ(CFNumberGetType(integer), kCFNumberSInt64Type);

    float f = 2.5f;
    auto real = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloatType, &f));
    EXPECT_TRUE(CFNumberIsFloatType(real));
    int i = 0;
    EXPECT_FALSE(CFNumberGetValue(real, kCFNumberIntType, &i));
    EXPECT_EQ(i, 2);
    SInt8 byte = 0;
    double d = 127.0;
    auto edge = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &d));
    EXPECT_TRUE(CFNumberGetValue(edge, kCFNumberSInt8Type, &byte));
    EXPECT_EQ(byte, 127);
    d = 0.1;
    auto tenth = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &d));
    float tenthFloat = 0;
    EXPECT_FALSE(CFNumberGetValue(tenth, kCFNumberFloat32Type, &tenthFloat));

    // Integers and reals compare by value; booleans only with booleans.
    int two = 2;
    double twoReal = 2.0;
    auto a = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &two));
    auto b = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &twoReal));
    EXPECT_TRUE(CFEqual(a, b));
    EXPECT_EQ(CFHash(a), CFHash(b));
    int one = 1;
    auto oneNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &one));
    EXPECT_FALSE(CFEqual(oneNumber, kCFBooleanTrue));
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
    EXPECT_NE(CFGetTypeID(oneNumber), CFBooleanGetTypeID());
    EXPECT_EQ(CFNumberCompare(oneNumber, a, nullptr), kCFCompareLessThan);
    EXPECT_EQ(NSNumber::numberWithBool(true), kCFBooleanTrue);
    CFRelease(kCFBooleanTrue);   // the shared booleans are never freed
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));

    auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(tenth));
    EXPECT_EQ(CFStringToUTF8(description), "0.1");
}

TEST(CFArray, RetainsValuesWhileHeld)
{
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(array, probe);
    CFArrayAppendValue(array, probe);
    EXPECT_EQ(CFGetRetainCount(probe), 3);
    CFRelease(probe);
    CFArrayRemoveValueAtIndex(array, 0);
    EXPECT_EQ(destroyed, 0);
    auto copy = CFRef<CFArrayRef>::adopt(CFArrayCreateCopy(nullptr, array));
    CFArrayRemoveAllValues(array);
    EXPECT_EQ(destroyed, 0);   // the copy holds it
    copy = {};
    EXPECT_EQ(destroyed, 1);
}

TEST(CFArray, NullCallbacksHoldPlainPointers)
{
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, nullptr));
    CFArrayAppendValue(array, probe);
    EXPECT_EQ(CFGetRetainCount(probe), 1);
    // Identity, not equality.
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("x"));
    CFArrayAppendValue(array, text);
    auto same = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("x"));
    EXPECT_EQ(CFArrayGetFirstIndexOfValue(array, CFRangeMake(0, 2), same), kCFNotFound);
    EXPECT_EQ(CFArrayGetFirstIndexOfValue(array, CFRangeMake(0, 2), text), 1);
    array = {};
    EXPECT_EQ(destroyed, 0);
    CFRelease(probe);
    EXPECT_EQ(destroyed, 1);
}

TEST(CFArray, OutOfRangeAndSortIsStable)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(nullptr, 0), nullptr);
    EXPECT_EQ(CFArrayGetCount(nullptr), 0);
    CFArrayRemoveValueAtIndex(array, 3);
    CFArrayInsertValueAtIndex(array, 5, CFSTR("x"));
    EXPECT_EQ(CFArrayGetCount(array), 0);

    const char* words[] = {"b1", "a1", "b2", "a2", "b3", "a3"};
    for (const char* word : words) {
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(word));
        CFArrayAppendValue(array, text);
    }
    CFArraySortValues(
        array, CFRangeMake(0, 6),
        [](const void* a, const void* b, void*) {
            // Only the first letter counts, so that stability shows.
            auto x = CFStringGetCharacterAtIndex(static_cast<CFStringRef>(a), 0);
            auto y = CFStringGetCharacterAtIndex(static_cast<CFStringRef>(b), 0);
            return x < y ? kCFCompareLessThan : (x > y ? kCFCompareGreaterThan : kCFCompareEqualTo);
        },
        nullptr);
    auto joined = CFRef<CFStringRef>::adopt(CFStringCreateByCombiningStrings(nullptr, array, CFSTR(" ")));
    EXPECT_EQ(CFStringToUTF8(joined), "a1 a2 a3 b1 b2 b3");
    EXPECT_TRUE(CFArrayContainsValue(array, CFRangeMake(0, 6), CFSTR("a2")));   // equality with type callbacks
    EXPECT_EQ(CFArrayGetCountOfValue(array, CFRangeMake(0, 6), CFSTR("b3")), 1);
}

TEST(CFDictionary, RetainsKeysAndValuesAndKeepsOrder)
{
    int destroyed = 0;
    auto* value = new Probe(&destroyed);
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const char* names[] = {"zeta", "alpha", "mid", "beta"};
    for (const char* name : names) {
        auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        CFDictionarySetValue(dictionary, key, value);
    }
    CFRelease(value);
    EXPECT_EQ(CFGetRetainCount(value), 4);
    // Equal keys find the value.
    EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("mid")), value);
    CFDictionaryRemoveValue(dictionary, CFSTR("alpha"));
    CFDictionaryAddValue(dictionary, CFSTR("zeta"), CFSTR("ignored"));     // present: unchanged
    CFDictionaryReplaceValue(dictionary, CFSTR("absent"), CFSTR("ignored"));
    EXPECT_EQ(CFDictionaryGetCount(dictionary), 3);
    const void* keys[3];
    CFDictionaryGetKeysAndValues(dictionary, keys, nullptr);
    EXPECT_TRUE(CFEqual(keys[0], CFSTR("zeta")));
    EXPECT_TRUE(CFEqual(keys[1], CFSTR("mid")));
    EXPECT_TRUE(CFEqual(keys[2], CFSTR("beta")));
    CFDictionarySetValue(dictionary, CFSTR("mid"), CFSTR("replaced"));
    EXPECT_EQ(CFGetRetainCount(value), 2);
    dictionary = {};
    EXPECT_EQ(destroyed, 1);
}

TEST(CFDictionary, ManyEntriesAndRemovals)
{
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (int i = 0; i < 1000; ++i) {
        auto key = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &i));
        CFDictionarySetValue(dictionary, key, key);
    }
    for (int i = 0; i < 1000; i += 2) {
        double real = i;   // an equal real finds the integer key
        auto key = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
        CFDictionaryRemoveValue(dictionary, key);
    }
    EXPECT_EQ(CFDictionaryGetCount(dictionary), 500);
    int seven = 7;
    auto key = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &seven));
    EXPECT_TRUE(CFDictionaryContainsKey(dictionary, key));
    std::vector<const void*> keys(500);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
    SInt64 firstValue = -1;
    CFNumberGetValue(static_cast<CFNumberRef>(keys[0]), kCFNumberSInt64Type, &firstValue);
    EXPECT_EQ(firstValue, 1);   // insertion order survives compaction
}

TEST(CFDictionary, CopyStringKeysAndNullCallbacks)
{
    auto key = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("key")));
    auto copying = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(copying, key, CFSTR("v"));
    CFStringAppend(key, CFSTR("-changed"));
    EXPECT_TRUE(CFDictionaryContainsKey(copying, CFSTR("key")));
    EXPECT_EQ(CFGetRetainCount(key), 1);

    auto plain = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr));
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("k"));
    CFDictionarySetValue(plain, text, probe);
    EXPECT_EQ(CFGetRetainCount(probe), 1);
    auto equalKey = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("k"));
    EXPECT_FALSE(CFDictionaryContainsKey(plain, equalKey));   // identity only
    EXPECT_EQ(CFDictionaryGetValue(plain, text), probe);
    plain = {};
    EXPECT_EQ(destroyed, 0);
    CFRelease(probe);
    EXPECT_EQ(CFDictionaryGetCount(nullptr), 0);
    EXPECT_EQ(CFDictionaryGetValue(nullptr, CFSTR("k")), nullptr);
}

TEST(CFCollections, DeepEqualityAndDescription)
{
    int one = 1;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &one));
    const void* values[] = {CFSTR("a b"), number.get()};
    auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
    auto other = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
    EXPECT_TRUE(CFEqual(array, other));
    EXPECT_EQ(CFHash(array), CFHash(other));
    const void* keys[] = {CFSTR("list")};
    const void* items[] = {array.get()};
    auto dictionary = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, items, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(dictionary));
    EXPECT_EQ(CFStringToUTF8(description), "{\n    list = (\n        \"a b\",\n        1\n    );\n}");
}

TEST(CFDate, UsesTheClockService)
{
    platform::FakeClock fake(1000.0, kCFAbsoluteTimeIntervalSince1970 + 86400.5);
    platform::setClock(&fake);
    EXPECT_DOUBLE_EQ(CFAbsoluteTimeGetCurrent(), 86400.5);
    platform::setClock(nullptr);
    auto date = CFRef<CFDateRef>::adopt(CFDateCreate(nullptr, 0));
    auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(date));
    EXPECT_EQ(CFStringToUTF8(description), "2001-01-01 00:00:00 +0000");
}

TEST(CFData, Editing)
{
    auto data = CFRef<CFMutableDataRef>::adopt(CFDataCreateMutable(nullptr, 0));
    const UInt8 bytes[] = {1, 2, 3, 4};
    CFDataAppendBytes(data, bytes, 4);
    CFDataReplaceBytes(data, CFRangeMake(1, 2), bytes, 1);
    EXPECT_EQ(CFDataGetLength(data), 3);
    EXPECT_EQ(CFDataGetBytePtr(data)[1], 1);
    CFDataSetLength(data, 5);
    EXPECT_EQ(CFDataGetBytePtr(data)[4], 0);
    CFDataDeleteBytes(data, CFRangeMake(4, 9));   // refused
    EXPECT_EQ(CFDataGetLength(data), 5);
    auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(data));
    EXPECT_EQ(CFStringToUTF8(description), "<01010400 00>");
}

TEST(CFError, DomainCodeAndDescription)
{
    auto error = CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, kCFErrorDomainCocoa, 3840, nullptr));
    EXPECT_EQ(CFErrorGetCode(error), 3840);
    EXPECT_TRUE(CFEqual(CFErrorGetDomain(error), CFSTR("NSCocoaErrorDomain")));
    auto description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    EXPECT_NE(CFStringToUTF8(description).find("3840"), std::string::npos);
    auto info = CFRef<CFDictionaryRef>::adopt(CFErrorCopyUserInfo(error));
    EXPECT_EQ(CFDictionaryGetCount(info), 0);
}

}  // namespace
