// Property lists: XML and binary round trips keeping integers, reals and booleans apart; reals
// bit-exact; malformed, truncated and hostile input refused with error 3840, never a crash.
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CFNumberRef> integer(SInt64 value) { return adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value)); }
CFRef<CFNumberRef> real(double value) { return adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value)); }

CFRef<CFDataRef> bytesData(const std::string& text)
{
    return adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::string textOf(CFDataRef data)
{
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
}

CFRef<CFDataRef> write(CFPropertyListRef plist, CFPropertyListFormat format)
{
    CFErrorRef error = nullptr;
    auto data = adopt(CFPropertyListCreateData(nullptr, plist, format, 0, &error));
    EXPECT_TRUE(data) << (error ? CFStringToUTF8(CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error))) : "");
    if (error)
        CFRelease(error);
    return data;
}

CFRef<CFPropertyListRef> read(CFDataRef data, CFOptionFlags options = kCFPropertyListImmutable,
                              CFPropertyListFormat* format = nullptr)
{
    CFErrorRef error = nullptr;
    auto plist = adopt(CFPropertyListCreateWithData(nullptr, data, options, format, &error));
    EXPECT_TRUE(plist) << (error ? CFStringToUTF8(CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error))) : "");
    if (error)
        CFRelease(error);
    return plist;
}

// Reading must fail with the Cocoa error 3840.
void expectRefused(const std::string& bytes, const char* what, CFOptionFlags options = kCFPropertyListImmutable)
{
    SCOPED_TRACE(what);
    auto data = bytesData(bytes);
    CFErrorRef error = nullptr;
    CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, options, nullptr, &error);
    EXPECT_EQ(plist, nullptr);
    if (plist)
        CFRelease(plist);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
    EXPECT_TRUE(CFEqual(CFErrorGetDomain(error), kCFErrorDomainCocoa));
    CFRelease(error);
}

CFRef<CFDictionaryRef> sampleDocument()
{
    auto inner = adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(inner, CFSTR("int"), integer(-7));
    CFDictionarySetValue(inner, CFSTR("wholeReal"), real(3.0));
    CFDictionarySetValue(inner, CFSTR("yes"), kCFBooleanTrue);
    CFDictionarySetValue(inner, CFSTR("no"), kCFBooleanFalse);
    auto array = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(array, integer(1));
    CFArrayAppendValue(array, real(1.0));
    CFArrayAppendValue(array, kCFBooleanTrue);
    CFArrayAppendValue(array, integer(std::numeric_limits<SInt64>::min()));
    CFArrayAppendValue(array, integer(70000));
    CFArrayAppendValue(array, adopt(CFStringCreateWithUTF8("\u00e9t\u00e9 <&> \U0001F600")));
    CFArrayAppendValue(array, inner);
    auto emptyArray = adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(array, emptyArray);
    const UInt8 bytes[] = {0, 1, 2, 0xFF, 0x80};
    auto root = adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(root, CFSTR("list"), array);
    CFDictionarySetValue(root, CFSTR("data"), adopt(CFDataCreate(nullptr, bytes, 5)));
    CFDictionarySetValue(root, CFSTR("date"), adopt(CFDateCreate(nullptr, 700000000.0)));
    CFDictionarySetValue(root, CFSTR("old date"), adopt(CFDateCreate(nullptr, -3000000000.0)));   // 1905
    CFDictionarySetValue(root, CFSTR("empty"), adopt(CFStringCreateWithUTF8("")));
    return CFRef<CFDictionaryRef>::retain(root.get());
}

void expectKind(CFTypeRef value, NSNumber::Kind kind)
{
    auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->kind(), kind);
}

TEST(CFPropertyList, NestedDocumentRoundTripsInBothFormats)
{
    auto document = sampleDocument();
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        SCOPED_TRACE(format);
        auto data = write(document, format);
        CFPropertyListFormat readFormat = kCFPropertyListOpenStepFormat;
        auto back = read(data, kCFPropertyListImmutable, &readFormat);
        ASSERT_TRUE(back);
        EXPECT_EQ(readFormat, format);
        EXPECT_TRUE(CFEqual(back, document));
        auto* dictionary = static_cast<CFDictionaryRef>(back.get());
        auto* list = static_cast<CFArrayRef>(CFDictionaryGetValue(dictionary, CFSTR("list")));
        expectKind(CFArrayGetValueAtIndex(list, 0), NSNumber::Kind::integer);
        expectKind(CFArrayGetValueAtIndex(list, 1), NSNumber::Kind::real);
        expectKind(CFArrayGetValueAtIndex(list, 2), NSNumber::Kind::boolean);
        auto* inner = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, 6));
        expectKind(CFDictionaryGetValue(inner, CFSTR("wholeReal")), NSNumber::Kind::real);
        expectKind(CFDictionaryGetValue(inner, CFSTR("int")), NSNumber::Kind::integer);
        // Keys keep their order.
        const void* keys[5];
        CFDictionaryGetKeysAndValues(dictionary, keys, nullptr);
        EXPECT_TRUE(CFEqual(keys[0], CFSTR("list")));
        EXPECT_TRUE(CFEqual(keys[4], CFSTR("empty")));
        // Immutable by default.
        EXPECT_EQ(dynamic_cast<const NSMutableDictionary*>(dictionary), nullptr);
    }
}

TEST(CFPropertyList, RealsRoundTripBitExactly)
{
    const double values[] = {0.1, 1e-300, -0.0, 1.0 / 3, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, 1e22, 2.0,
                             123456789.123456789, -1.5e-7, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    auto array = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (double value : values)
        CFArrayAppendValue(array, real(value));
    CFArrayAppendValue(array, real(std::nan("")));
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        SCOPED_TRACE(format);
        auto back = read(write(array, format));
        ASSERT_TRUE(back);
        auto* list = static_cast<CFArrayRef>(back.get());
        ASSERT_EQ(CFArrayGetCount(list), static_cast<CFIndex>(std::size(values)) + 1);
        for (size_t i = 0; i < std::size(values); ++i) {
            auto* number = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, static_cast<CFIndex>(i)));
            ASSERT_EQ(number->kind(), NSNumber::Kind::real);
            double got = number->doubleValue();
            EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << values[i];
        }
        EXPECT_TRUE(std::isnan(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, std::size(values)))->doubleValue()));
    }
}

// The XML text of each real is "%g"'s layout with at least 15 significant digits, as few as read
// back to the same double: whole numbers below 10^15 are written without an exponent.
TEST(CFPropertyList, XMLRealsAreWrittenAsTheirShortestExactText)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {20, "20"},
        {2, "2"},
        {0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {-1.5, "-1.5"},
        {36'000'000, "36000000"},
        {5400.123456789012, "5400.123456789012"},
        {123456789012345, "123456789012345"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e300, "1e+300"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.30000000000000004, "0.30000000000000004"},
        {1234567890123456789.0, "1.2345678901234568e+18"},
        {1152921504606846976.0, "1.152921504606847e+18"},   // 2^60
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string xml = textOf(write(real(c.value), kCFPropertyListXMLFormat_v1_0));
        const size_t open = xml.find("<real>"), close = xml.find("</real>");
        ASSERT_NE(close, std::string::npos);
        EXPECT_EQ(xml.substr(open + 6, close - open - 6), c.text);
        auto back = read(bytesData(xml));
        ASSERT_TRUE(back);
        const double got = static_cast<CFNumberRef>(back.get())->doubleValue();
        EXPECT_EQ(std::memcmp(&got, &c.value, sizeof got), 0);
    }
}

TEST(CFPropertyList, XMLIntegersAndDatesAreReadExactly)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
        "<integer>-1</integer><integer>9223372036854775807</integer><integer>-9223372036854775808</integer>"
        "<integer>18446744073709551615</integer><integer>0x10</integer>"
        "<date>1900-01-01T00:00:00Z</date><date>2200-06-01T12:30:00Z</date>"
        "<dict><key>CF$UID</key><integer>5</integer></dict>"
        "</array></plist>";
    auto back = read(bytesData(xml));
    ASSERT_TRUE(back);
    auto* list = static_cast<CFArrayRef>(back.get());
    ASSERT_EQ(CFArrayGetCount(list), 8);
    auto value = [&](CFIndex i) { return static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, i)); };
    EXPECT_EQ(value(0)->longLongValue(), -1);
    EXPECT_EQ(value(1)->longLongValue(), std::numeric_limits<SInt64>::max());
    EXPECT_EQ(value(2)->longLongValue(), std::numeric_limits<SInt64>::min());
    EXPECT_EQ(value(3)->kind(), NSNumber::Kind::real);   // above INT64_MAX: the nearest real
    EXPECT_EQ(value(3)->doubleValue(), 18446744073709551615.0);
    EXPECT_EQ(value(4)->longLongValue(), 16);
    auto* early = static_cast<CFDateRef>(CFArrayGetValueAtIndex(list, 5));
    EXPECT_DOUBLE_EQ(CFDateGetAbsoluteTime(early), -3187296000.0);
    auto* late = static_cast<CFDateRef>(CFArrayGetValueAtIndex(list, 6));
    EXPECT_DOUBLE_EQ(CFDateGetAbsoluteTime(late), 6292902600.0);
    // A keyed archive UID stays the dictionary {CF$UID = 5}, and is written to binary as a UID.
    auto* uid = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, 7));
    ASSERT_EQ(CFGetTypeID(uid), CFDictionaryGetTypeID());
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(uid, CFSTR("CF$UID")), integer(5)));
    auto binary = write(back, kCFPropertyListBinaryFormat_v1_0);
    EXPECT_NE(textOf(binary).find("\x80\x05", 0, 2), std::string::npos);
    auto again = read(binary);
    EXPECT_TRUE(CFEqual(again, back));
}

TEST(CFPropertyList, MutabilityOptions)
{
    auto data = write(sampleDocument(), kCFPropertyListBinaryFormat_v1_0);
    auto containers = read(data, kCFPropertyListMutableContainers);
    auto* dictionary = static_cast<CFDictionaryRef>(containers.get());
    ASSERT_NE(dynamic_cast<const NSMutableDictionary*>(dictionary), nullptr);
    auto* list = CFDictionaryGetValue(dictionary, CFSTR("list"));
    EXPECT_NE(dynamic_cast<const NSMutableArray*>(static_cast<const NSObject*>(list)), nullptr);
    EXPECT_EQ(dynamic_cast<const NSMutableString*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, CFSTR("empty")))),
              nullptr);
    auto leaves = read(data, kCFPropertyListMutableContainersAndLeaves);
    auto* leafDictionary = static_cast<CFDictionaryRef>(leaves.get());
    EXPECT_NE(dynamic_cast<const NSMutableString*>(static_cast<const NSObject*>(CFDictionaryGetValue(leafDictionary, CFSTR("empty")))),
              nullptr);
    EXPECT_NE(dynamic_cast<const NSMutableData*>(static_cast<const NSObject*>(CFDictionaryGetValue(leafDictionary, CFSTR("data")))),
              nullptr);
    auto copy = adopt(CFPropertyListCreateDeepCopy(nullptr, leaves, kCFPropertyListImmutable));
    EXPECT_TRUE(CFEqual(copy, leaves));
    EXPECT_EQ(dynamic_cast<const NSMutableDictionary*>(static_cast<const NSObject*>(copy.get())), nullptr);
}

TEST(CFPropertyList, WritingRefusesNonStringKeysAndOtherTypes)
{
    auto dictionary = adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(dictionary, integer(1), CFSTR("value"));
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        CFErrorRef error = nullptr;
        EXPECT_EQ(CFPropertyListCreateData(nullptr, dictionary, format, 0, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListWriteInvalidError);
        CFRelease(error);
    }
    EXPECT_FALSE(CFPropertyListIsValid(dictionary, kCFPropertyListXMLFormat_v1_0));
    auto error = adopt(CFErrorCreate(nullptr, kCFErrorDomainCocoa, 1, nullptr));
    EXPECT_FALSE(CFPropertyListIsValid(error.get(), kCFPropertyListBinaryFormat_v1_0));
    // An array that holds itself is refused, not followed forever.
    auto loop = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(loop, loop);
    EXPECT_FALSE(CFPropertyListIsValid(loop, kCFPropertyListBinaryFormat_v1_0));
    CFArrayRemoveAllValues(loop);
}

std::string nestedXML(int depth)
{
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

TEST(CFPropertyList, DeepNestingIsRefused)
{
    EXPECT_TRUE(read(bytesData(nestedXML(static_cast<int>(kPropertyListMaxDepth)))));
    expectRefused(nestedXML(static_cast<int>(kPropertyListMaxDepth) + 1), "XML just too deep");
    expectRefused(nestedXML(200000), "XML that would overflow libplist's stack");

    // Binary: 100 000 arrays, each holding the next.
    const int depth = 100000;
    std::string binary = "bplist00";
    std::vector<UInt64> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(binary.size());
        if (i + 1 < depth) {
            binary += '\xA1';
            for (int shift = 24; shift >= 0; shift -= 8)
                binary += static_cast<char>(((i + 1) >> shift) & 0xFF);
        } else {
            binary += '\xA0';
        }
    }
    UInt64 table = binary.size();
    for (UInt64 offset : offsets)
        for (int shift = 24; shift >= 0; shift -= 8)
            binary += static_cast<char>((offset >> shift) & 0xFF);
    std::string trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    for (int k = 0; k < 8; ++k) {
        trailer[8 + k] = static_cast<char>((static_cast<UInt64>(depth) >> (56 - 8 * k)) & 0xFF);
        trailer[24 + k] = static_cast<char>((table >> (56 - 8 * k)) & 0xFF);
    }
    expectRefused(binary + trailer, "binary too deep");
}

TEST(CFPropertyList, SharedReferencesCannotMultiply)
{
    // 40 arrays, each holding the next one twice: 2^40 objects if followed naively.
    const int count = 40;
    std::string binary = "bplist00";
    std::vector<UInt64> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(binary.size());
        if (i + 1 < count) {
            binary += '\xA2';
            binary += static_cast<char>(i + 1);
            binary += static_cast<char>(i + 1);
        } else {
            binary += '\x10';
            binary += '\x01';
        }
    }
    UInt64 table = binary.size();
    for (UInt64 offset : offsets)
        binary += static_cast<char>(offset);
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = count;
    trailer[31] = static_cast<char>(table);
    expectRefused(binary + trailer, "billion laughs");
}

// A binary property list of the objects (already encoded, references of 4 bytes), the first the root.
std::string binaryPlist(const std::vector<std::string>& objects)
{
    auto bigEndian = [](UInt64 value, int bytes) {
        std::string out;
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
        return out;
    };
    std::string binary = "bplist00";
    std::string table;
    for (const std::string& object : objects) {
        table += bigEndian(binary.size(), 4);
        binary += object;
    }
    const UInt64 tableOffset = binary.size();
    return binary + table + std::string(6, '\0') + '\4' + '\4' + bigEndian(objects.size(), 8) + bigEndian(0, 8) +
           bigEndian(tableOffset, 8);
}

// An array of count references to the object numbered element.
std::string arrayOf(UInt32 count, UInt32 element)
{
    std::string array = "\xAF\x12";
    for (int shift = 24; shift >= 0; shift -= 8)
        array += static_cast<char>((count >> shift) & 0xFF);
    for (UInt32 i = 0; i < count; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            array += static_cast<char>((element >> shift) & 0xFF);
    return array;
}

// An array of the references, in order.
std::string arrayNaming(const std::vector<UInt32>& elements)
{
    std::string array(1, static_cast<char>(0xA0 | elements.size()));
    for (UInt32 element : elements)
        for (int shift = 24; shift >= 0; shift -= 8)
            array += static_cast<char>((element >> shift) & 0xFF);
    return array;
}

// Distinct arrays of the same references read as equal arrays, and each still counts at every
// reference: two arrays per level, each naming both of the next level, spell out 2^40 objects.
TEST(CFPropertyList, ArraysOfTheSameReferencesReadEqualAndCountEachTime)
{
    const std::string one = "\x10\x01", two = "\x10\x02";
    const auto plist = read(bytesData(binaryPlist({arrayNaming({1, 2, 3, 4}), arrayNaming({5, 6}), arrayNaming({5, 6}),
                                                   arrayNaming({6, 5}), arrayNaming({5, 6, 5}), one, two})));
    ASSERT_TRUE(plist);
    const auto pairs = static_cast<CFArrayRef>(plist.get());
    const auto element = [&](CFIndex index) { return static_cast<CFArrayRef>(CFArrayGetValueAtIndex(pairs, index)); };
    const auto numbers = [](CFArrayRef array) {
        std::vector<SInt64> values;
        for (CFIndex n = 0; n < CFArrayGetCount(array); ++n) {
            SInt64 value = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(array, n)), kCFNumberSInt64Type, &value);
            values.push_back(value);
        }
        return values;
    };
    EXPECT_EQ(numbers(element(0)), (std::vector<SInt64>{1, 2}));
    EXPECT_EQ(numbers(element(1)), (std::vector<SInt64>{1, 2}));
    EXPECT_EQ(numbers(element(2)), (std::vector<SInt64>{2, 1}));
    EXPECT_EQ(numbers(element(3)), (std::vector<SInt64>{1, 2, 1}));

    constexpr UInt32 kLevels = 40;
    std::vector<std::string> twins;
    for (UInt32 level = 0; level < kLevels; ++level) {
        const UInt32 next = level + 1 < kLevels ? 2 * level + 2 : 2 * kLevels;
        const UInt32 other = level + 1 < kLevels ? next + 1 : next;
        twins.push_back(arrayNaming({next, other}));
        twins.push_back(arrayNaming({next, other}));
    }
    twins.push_back(one);
    expectRefused(binaryPlist(twins), "twin arrays doubling at each level");
}

// Arrays whose elements are all shared objects (label lists of shared label paths) read as one
// array when their elements are the same; an array holding an object of its own stays its own.
TEST(CFPropertyList, ArraysOfTheSameSharedElementsReadAsOne)
{
    const std::string won = "\x53Won", net = "\x53Net", seven = "\x10\x07";
    // 0: the root; 1, 2: lists of paths 5 and 6 (each named once, the same references); 3, 4: the
    // same with a number of their own; 5, 6: paths of texts 7 and 8; 9, 10: numbers.
    const auto plist = read(bytesData(binaryPlist({arrayNaming({1, 2, 3, 4}), arrayNaming({5}), arrayNaming({6}),
                                                   arrayNaming({5, 9}), arrayNaming({6, 10}), arrayNaming({7, 8}),
                                                   arrayNaming({7, 8}), won, net, seven, seven})));
    ASSERT_TRUE(plist);
    const auto root = static_cast<CFArrayRef>(plist.get());
    const auto list = [&](CFIndex index) { return CFArrayGetValueAtIndex(root, index); };
    EXPECT_EQ(list(0), list(1));
    EXPECT_NE(list(2), list(3));
    EXPECT_TRUE(CFEqual(list(2), list(3)));
    const auto path = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(list(0)), 0));
    ASSERT_EQ(CFArrayGetCount(path), 2);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))), "Net");
}

// Short texts written anew at each place (keys, label names) read as one string, and so the arrays
// of them as one array; a long text stays its own.
TEST(CFPropertyList, ShortTextsWrittenAgainReadAsOne)
{
    const std::string won = "\x53Won", longText = "\x5F\x10\x41" + std::string(65, 'x');
    // 0: the root; 1, 2: paths of texts 3 and 4, the same text written twice; 5, 6: a long text twice.
    const auto plist = read(bytesData(binaryPlist({arrayNaming({1, 2, 5, 6}), arrayNaming({3}), arrayNaming({4}), won, won,
                                                   longText, longText})));
    ASSERT_TRUE(plist);
    const auto root = static_cast<CFArrayRef>(plist.get());
    EXPECT_EQ(CFArrayGetValueAtIndex(root, 0), CFArrayGetValueAtIndex(root, 1));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(root, 0)), 0), CFSTR("Won")));
    EXPECT_NE(CFArrayGetValueAtIndex(root, 2), CFArrayGetValueAtIndex(root, 3));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(root, 2), CFArrayGetValueAtIndex(root, 3)));
}

// Each distinct number, boolean, date and short text or data is written once and named from every
// place it stands; integers, reals (bit by bit), booleans, dates, both encodings of text and data
// stay apart, and a long text is written at each place.
TEST(CFPropertyList, TheBinaryWriterWritesEachEqualShortLeafOnce)
{
    const UInt8 byte = '1';
    const auto leaves = [&] {
        return std::vector<CFRef<CFTypeRef>>{
            CFRef<CFTypeRef>::retain(integer(1).get()), CFRef<CFTypeRef>::retain(real(1.0).get()),
            CFRef<CFTypeRef>::retain(kCFBooleanTrue), CFRef<CFTypeRef>::retain(kCFBooleanFalse),
            CFRef<CFTypeRef>::retain(integer(0).get()), CFRef<CFTypeRef>::retain(real(0.0).get()),
            CFRef<CFTypeRef>::retain(real(-0.0).get()),
            CFRef<CFTypeRef>::retain(real(std::numeric_limits<double>::quiet_NaN()).get()),
            CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8("1")), CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8("\u00e9")),
            CFRef<CFTypeRef>::adopt(CFDataCreate(nullptr, &byte, 1)), CFRef<CFTypeRef>::adopt(CFDateCreate(nullptr, 0.0)),
            CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(std::string(100, 'a')))};
    };
    constexpr CFIndex kShortLeaves = 12, kRounds = 3;
    auto array = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const auto written = leaves();
    for (CFIndex round = 0; round < kRounds; ++round)
        for (const auto& leaf : round ? leaves() : written)
            CFArrayAppendValue(array, leaf.get());
    const std::string binary = textOf(write(array.get(), kCFPropertyListBinaryFormat_v1_0));
    UInt64 objects = 0;
    for (size_t at = binary.size() - 24; at < binary.size() - 16; ++at)
        objects = objects << 8 | static_cast<UInt8>(binary[at]);
    EXPECT_EQ(objects, static_cast<UInt64>(1 + kShortLeaves + kRounds));

    const auto back = read(bytesData(binary));
    ASSERT_TRUE(back);
    const auto got = static_cast<CFArrayRef>(back.get());
    ASSERT_EQ(CFArrayGetCount(got), kRounds * static_cast<CFIndex>(written.size()));
    for (CFIndex n = 0; n < CFArrayGetCount(got); ++n) {
        SCOPED_TRACE(n);
        const CFTypeRef value = CFArrayGetValueAtIndex(got, n);
        const CFTypeRef expected = written[static_cast<size_t>(n) % written.size()].get();
        ASSERT_EQ(CFGetTypeID(value), CFGetTypeID(expected));
        auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value));
        if (!number) {
            EXPECT_TRUE(CFEqual(value, expected));
            continue;
        }
        auto* expectedNumber = static_cast<const NSNumber*>(static_cast<const NSObject*>(expected));
        EXPECT_EQ(number->kind(), expectedNumber->kind());
        if (number->kind() == NSNumber::Kind::real)
            EXPECT_EQ(std::bit_cast<UInt64>(number->doubleValue()), std::bit_cast<UInt64>(expectedNumber->doubleValue()));
        else
            EXPECT_EQ(number->longLongValue(), expectedNumber->longLongValue());
    }
}

// Texts and data named from many places spell out no more than the reader takes from a file of
// that size: written at 300,000 places, a text or data of 64 bytes is written again as often as
// that needs, and the file reads back whole.
TEST(CFPropertyList, SharedLeavesSpellOutNoMoreThanTheReaderTakes)
{
    const std::string bytes(64, 'a');
    const std::pair<const char*, CFRef<CFTypeRef>> cases[] = {
        {"ASCII text", CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(bytes))},
        {"UTF-16 text", CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(std::string(31, 'x') + "\u00e9"))},   // 32 units
        {"data", CFRef<CFTypeRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), 64))},
    };
    constexpr CFIndex kPlaces = 300'000;
    for (const auto& [what, leaf] : cases) {
        SCOPED_TRACE(what);
        auto array = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex n = 0; n < kPlaces; ++n)
            CFArrayAppendValue(array, leaf.get());
        const auto back = read(write(array.get(), kCFPropertyListBinaryFormat_v1_0));
        ASSERT_TRUE(back);
        const auto got = static_cast<CFArrayRef>(back.get());
        ASSERT_EQ(CFArrayGetCount(got), kPlaces);
        for (CFIndex n : {CFIndex(0), kPlaces / 2, kPlaces - 1})
            EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(got, n), leaf.get())) << n;
    }
}

// A shared object is made once; the tree that the references spell out stays within what the
// file's size allows, whether the result is mutable or not.
TEST(CFPropertyList, SharedObjectsAreMadeOnlyAsOftenAsTheFileCouldHoldThem)
{
    const std::string one = "\x10\x01";
    // 500 references to an array of 500 references: 250,000 objects from 4 KB.
    expectRefused(binaryPlist({arrayOf(500, 1), arrayOf(500, 2), one}), "shared array");

    // 200,000 references to one number: each reference is in the file.
    auto many = read(bytesData(binaryPlist({arrayOf(200000, 1), one})), kCFPropertyListMutableContainersAndLeaves);
    ASSERT_TRUE(many);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(many.get())), 200000);

    // 1,000 references to a text of 100 characters: one text, or 1,000 mutable copies.
    const std::string shortText = std::string("\x5F\x10\x64", 3) + std::string(100, 'a');
    for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainersAndLeaves}) {
        auto texts = read(bytesData(binaryPlist({arrayOf(1000, 1), shortText})), options);
        ASSERT_TRUE(texts) << options;
        auto* array = static_cast<CFArrayRef>(texts.get());
        EXPECT_EQ(CFArrayGetValueAtIndex(array, 0) == CFArrayGetValueAtIndex(array, 1), options == kCFPropertyListImmutable);
    }

    // 1,000 references to a text of 100,000 characters: 100 MB to whoever walks the result.
    const std::string text = std::string("\x5F\x12\x00\x01\x86\xA0", 6) + std::string(100000, 'a');
    const std::string sharedText = binaryPlist({arrayOf(1000, 1), text});
    for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainersAndLeaves}) {
        CFErrorRef error = nullptr;
        EXPECT_FALSE(adopt(CFPropertyListCreateWithData(nullptr, bytesData(sharedText), options, nullptr, &error)));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
        CFRelease(error);
    }
}

// Table entries that all name one container spell out more references than the file holds: then
// every object counts as shared, and a chain of arrays each naming the next twice is still refused.
TEST(CFPropertyList, SharingHoldsWhenTheTableNamesOneContainerManyTimes)
{
    constexpr UInt32 kRepeats = 1000, kChain = 39;
    const UInt32 leaf = kRepeats + kChain;
    auto bigEndian = [](UInt64 value, int bytes) {
        std::string out;
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
        return out;
    };
    std::string binary = "bplist00";
    std::string table;
    for (UInt32 n = 0; n < kRepeats; ++n)
        table += bigEndian(binary.size(), 4);
    binary += arrayOf(100, leaf);
    for (UInt32 n = kRepeats; n < leaf; ++n) {
        table += bigEndian(binary.size(), 4);
        binary += arrayOf(2, n + 1);
    }
    table += bigEndian(binary.size(), 4);
    binary += "\x10\x01";
    const UInt64 tableOffset = binary.size();
    expectRefused(binary + table + std::string(6, '\0') + '\4' + '\4' + bigEndian(leaf + 1, 8) + bigEndian(kRepeats, 8) +
                      bigEndian(tableOffset, 8),
                  "chain behind a repeated container");
}

// The highest memory use of this process so far.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Refusing a file whose references spell out far more than it holds makes no more than the file
// holds: a 16 MB file of references to one shared array of arrays, or a chain of arrays each
// holding the next 16 times, is refused after a pass over its references.
TEST(CFPropertyList, FilesSpellingOutHugeTreesAreRefusedWithoutMakingThem)
{
    const std::string one = "\x10\x01";
    std::vector<std::string> chain;
    for (UInt32 i = 1; i <= 30; ++i)
        chain.push_back(arrayOf(16, i));
    chain.push_back(one);
    const std::pair<const char*, std::string> cases[] = {
        {"4 million references to a shared array of arrays",
         binaryPlist({arrayOf(4000000, 1), arrayOf(100, 2), arrayOf(1, 3), one})},
        {"16 to the power 30", binaryPlist(chain)},
    };
    for (const auto& [name, bytes] : cases)
        for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainersAndLeaves}) {
            const long before = peakMegabytes();
            expectRefused(bytes, name, options);
            EXPECT_LT(peakMegabytes() - before, 50) << name;
        }
}

TEST(CFPropertyList, MalformedAndTruncatedInputIsRefused)
{
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello"},
        {"open step", "{ a = b; }"},
        {"unclosed", "<plist><array><string>x</string>"},
        {"wrong close", "<plist><array></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"huge integer", "<plist><integer>99999999999999999999999</integer></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"entity subset", "<!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><string>&a;</string></plist>"},
        {"invalid UTF-8", "<plist><string>\xff\xfe</string></plist>"},
        {"bplist header only", "bplist00"},
        {"bplist garbage", std::string("bplist00") + std::string(40, '\xff')},
    };
    for (const auto& [what, bytes] : cases)
        expectRefused(bytes, what);

    // Every truncation of a valid document, in both formats.
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        std::string whole = textOf(write(sampleDocument(), format));
        for (size_t length = 0; length + 1 < whole.size(); ++length) {
            auto data = bytesData(whole.substr(0, length));
            CFErrorRef error = nullptr;
            CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, &error);
            if (plist)
                CFRelease(plist);   // a prefix may still be a complete XML document
            else
                EXPECT_NE(error, nullptr) << length;
            if (error)
                CFRelease(error);
        }
    }
}

TEST(CFPropertyList, RandomlyDamagedBinaryNeverCrashes)
{
    std::string whole = textOf(write(sampleDocument(), kCFPropertyListBinaryFormat_v1_0));
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = whole;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < flips; ++k)
            damaged[8 + random() % (damaged.size() - 8)] = static_cast<char>(random());
        auto data = bytesData(damaged);
        CFErrorRef error = nullptr;
        CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, &error);
        EXPECT_TRUE((plist == nullptr) != (error == nullptr));
        if (plist)
            CFRelease(plist);
        if (error)
            CFRelease(error);
    }
}

TEST(CFPropertyList, RandomlyDamagedXMLNeverCrashes)
{
    const std::string whole = textOf(write(sampleDocument(), kCFPropertyListXMLFormat_v1_0));
    const char* pieces[] = {"<array>", "</array>", "<dict>", "</dict>", "<key>", "<integer>", "<date>", "<![CDATA[",
                            "<!--", "&", "&#0;", "&#xD800;", "<", ">", "\xff"};
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = whole;
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !damaged.empty(); --edits) {
            size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0: damaged[at] = static_cast<char>(random()); break;
            case 1: damaged.erase(at, 1 + random() % 8); break;
            default: damaged.insert(at, pieces[random() % std::size(pieces)]); break;
            }
        }
        auto data = bytesData(damaged);
        CFErrorRef error = nullptr;
        CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, &error);
        EXPECT_TRUE((plist == nullptr) != (error == nullptr));
        if (plist)
            CFRelease(plist);
        if (error)
            CFRelease(error);
    }
}

}  // namespace

namespace {

// Counts the elements it is handed and stands for the array as their count; refuses the element
// "refused".
class CountingSink final : public platform::PropertyListArraySink {
public:
    explicit CountingSink(std::vector<CFIndex>& live) : live_(live) {}
    bool take(CFTypeRef element) override
    {
        ++count_;
        // The element is lent: once taken, the sink's own reference is all that holds it.
        held_ = CFRef<CFTypeRef>::retain(element);
        live_.push_back(CFGetRetainCount(element));
        return !CFEqual(element, CFSTR("refused"));
    }
    CFTypeRef finish() override { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &count_); }

private:
    std::vector<CFIndex>& live_;
    CFRef<CFTypeRef> held_;
    SInt64 count_ = 0;
};

}  // namespace

// The arrays at the streamed key and level go element by element to a sink and read as what it
// finished with; arrays of that key at other levels, and values that are no arrays, read as before.
TEST(CFPropertyList, StreamedArraysGoElementByElementToTheirSinks)
{
    const std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>items</key><array><string>top</string></array>
        <key>rows</key><array>
            <dict><key>items</key><array><dict><key>n</key><integer>1</integer></dict><string>x</string>
                <dict><key>items</key><array><string>nested</string></array></dict></array></dict>
            <dict><key>items</key><string>no array</string></dict>
            <dict><key>items</key><array/></dict>
        </array></dict></plist>)";
    std::vector<CFIndex> live;
    const platform::PropertyListStreamedArrays streamed{"items", 2, [&] { return std::make_unique<CountingSink>(live); }};
    const auto parsed = adopt(static_cast<CFDictionaryRef>(CFPropertyListCreateWithData(nullptr, bytesData(xml).get(),
                                                                                     kCFPropertyListImmutable, nullptr, nullptr)));
    const CFDictionaryRef tree = parsed.get();
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        SCOPED_TRACE(format);
        live.clear();
        const auto data = format == kCFPropertyListXMLFormat_v1_0 ? bytesData(xml) : write(tree, format);
        const auto got = adopt(static_cast<CFDictionaryRef>(platform::createPropertyListStreaming(data.get(), streamed, nullptr)));
        ASSERT_TRUE(got);
        EXPECT_TRUE(CFEqual(CFDictionaryGetValue(got.get(), CFSTR("items")), CFDictionaryGetValue(tree, CFSTR("items"))));
        const auto rows = static_cast<CFArrayRef>(CFDictionaryGetValue(got.get(), CFSTR("rows")));
        const auto rowItems = [&](CFIndex r) {
            return CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(rows, r)), CFSTR("items"));
        };
        EXPECT_TRUE(CFEqual(rowItems(0), integer(3).get()));
        EXPECT_TRUE(CFEqual(rowItems(1), CFSTR("no array")));
        EXPECT_TRUE(CFEqual(rowItems(2), integer(0).get()));
        // The first element, a dictionary, was held by nothing but the reader's one reference and
        // the sink's (strings may be shared by the reader's tables).
        ASSERT_EQ(live.size(), 3u);
        EXPECT_EQ(live[0], 2);
    }

    // A sink that refuses an element refuses the whole property list as corrupt.
    const std::string refused =
        R"(<plist version="1.0"><dict><key>rows</key><array><dict><key>items</key><array><string>refused</string></array></dict></array></dict></plist>)";
    const auto refusedTree = read(bytesData(refused));
    for (const auto& data : {bytesData(refused), write(refusedTree.get(), kCFPropertyListBinaryFormat_v1_0)}) {
        CFErrorRef error = nullptr;
        EXPECT_EQ(platform::createPropertyListStreaming(data.get(), streamed, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
        CFRelease(error);
    }
}

namespace {

// Takes the entries "n", "t", "s" and "o" of each dictionary element raw and makes them into a
// dictionary again (a number of the kind handed); stands for the array as the array of those
// dictionaries and of the other elements taken.
class RawEntriesSink final : public platform::PropertyListArraySink {
public:
    bool take(CFTypeRef element) override
    {
        CFArrayAppendValue(made_.get(), element);
        return true;
    }
    std::span<const std::string_view> rawKeys() const override { return kKeys; }
    void rawEntry(std::size_t key, const platform::PropertyListRawValue& value) override
    {
        using Kind = platform::PropertyListRawValue::Kind;
        CFRef<CFTypeRef> made;
        switch (value.kind) {
        case Kind::integer: made = CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value.integer)); break;
        case Kind::real: made = CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value.real)); break;
        case Kind::text: made = CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(value.text)); break;
        case Kind::object: made = CFRef<CFTypeRef>::retain(value.object); break;
        }
        const auto name = adopt(CFStringCreateWithUTF8(kKeys[key]));
        CFDictionarySetValue(entries_.get(), name.get(), made.get());
    }
    bool endRawEntries() override
    {
        CFArrayAppendValue(made_.get(), entries_.get());
        entries_ = newDictionary();
        return true;
    }
    CFTypeRef finish() override { return CFRetain(made_.get()); }

    static constexpr std::array<std::string_view, 4> kKeys = {"n", "t", "s", "o"};

private:
    static CFRef<CFMutableDictionaryRef> newDictionary()
    {
        return adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }

    CFRef<CFMutableArrayRef> made_ = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFRef<CFMutableDictionaryRef> entries_ = newDictionary();
};

// The element as a raw sink is to see it: a dictionary with only the sink's keys.
CFRef<CFTypeRef> asRawSinkSees(CFTypeRef element)
{
    if (CFGetTypeID(element) != CFDictionaryGetTypeID())
        return CFRef<CFTypeRef>::retain(element);
    const auto kept = adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (std::string_view key : RawEntriesSink::kKeys) {
        const auto name = adopt(CFStringCreateWithUTF8(key));
        if (const void* value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(element), name.get()))
            CFDictionarySetValue(kept.get(), name.get(), value);
    }
    return CFRef<CFTypeRef>::retain(kept.get());
}

// Whether the numbers of two dictionaries at the same keys are both integers or both reals.
bool sameNumberKinds(CFTypeRef expected, CFTypeRef got)
{
    if (CFGetTypeID(expected) != CFDictionaryGetTypeID())
        return true;
    for (std::string_view key : RawEntriesSink::kKeys) {
        const auto name = adopt(CFStringCreateWithUTF8(key));
        const void* want = CFDictionaryGetValue(static_cast<CFDictionaryRef>(expected), name.get());
        const void* have = CFDictionaryGetValue(static_cast<CFDictionaryRef>(got), name.get());
        if (want && CFGetTypeID(want) == CFNumberGetTypeID() &&
            (!have || CFGetTypeID(have) != CFNumberGetTypeID() ||
             CFNumberIsFloatType(static_cast<CFNumberRef>(want)) != CFNumberIsFloatType(static_cast<CFNumberRef>(have))))
            return false;
    }
    return true;
}

// The "items" of the first row of a document.
CFArrayRef firstRowItems(CFTypeRef document)
{
    const auto rows = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(document), CFSTR("rows")));
    const auto row = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(rows, 0));
    return static_cast<CFArrayRef>(CFDictionaryGetValue(row, CFSTR("items")));
}

const std::string kRawEntriesXML = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>rows</key><array><dict><key>items</key><array>
    <dict><key>n</key><integer>-7</integer><key>t</key><real>2.5</real><key>s</key><string>a &amp; b</string>
        <key>o</key><array><string>x</string></array><key>skip</key><dict><key>n</key><integer>1</integer></dict></dict>
    <dict><key>n</key><integer>18446744073709551615</integer><key>t</key><integer>3</integer>
        <key>s</key><string>caf&#233; &#x2603;</string><key>o</key><data>AAEC</data></dict>
    <dict><key>n</key><real>1e300</real><key>n</key><string>last</string><key>t</key><real>-0.125</real>
        <key>s</key><string><![CDATA[<b>]]></string><key>o</key><true/><key>caf&#233;</key><string/></dict>
    <dict/>
    <string>not a dictionary</string>
    <dict><!-- c --><key>s</key><string></string><key>t</key><date>2001-01-01T00:00:00Z</date>
        <key>n</key><integer>9223372036854775807</integer><key>o</key><integer>-9223372036854775808</integer></dict>
</array></dict></array></dict></plist>)";

}  // namespace

// A sink that takes its dictionary elements raw is handed, in both forms, each entry of its keys
// as the whole document holds it: texts, integers and reals as such (the last of a key that
// repeats), other values as objects, the other keys left out and the other elements taken whole.
TEST(CFPropertyList, ASinkOfRawEntriesIsHandedWhatTheDictionariesHold)
{
    const platform::PropertyListStreamedArrays streamed{"items", 2, [] { return std::make_unique<RawEntriesSink>(); }};
    const auto whole = read(bytesData(kRawEntriesXML));
    ASSERT_TRUE(whole);
    const CFArrayRef wholeItems = firstRowItems(whole.get());
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        SCOPED_TRACE(format);
        const auto data = format == kCFPropertyListXMLFormat_v1_0 ? bytesData(kRawEntriesXML) : write(whole.get(), format);
        const auto got = adopt(platform::createPropertyListStreaming(data.get(), streamed, nullptr));
        ASSERT_TRUE(got);
        const CFArrayRef items = firstRowItems(got.get());
        ASSERT_EQ(CFArrayGetCount(items), CFArrayGetCount(wholeItems));
        for (CFIndex n = 0; n < CFArrayGetCount(items); ++n) {
            SCOPED_TRACE(n);
            const auto expected = asRawSinkSees(CFArrayGetValueAtIndex(wholeItems, n));
            EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(items, n), expected.get()));
            EXPECT_TRUE(sameNumberKinds(expected.get(), CFArrayGetValueAtIndex(items, n)));
        }
    }
}

// A damaged document read into a sink of raw entries is refused exactly when its whole read is,
// in both forms, and never crashes.
TEST(CFPropertyList, ADamagedDocumentReadRawIsRefusedAsItsWholeReadIs)
{
    const platform::PropertyListStreamedArrays streamed{"items", 2, [] { return std::make_unique<RawEntriesSink>(); }};
    const std::string xml = kRawEntriesXML;
    const std::string binary = textOf(write(read(bytesData(xml)).get(), kCFPropertyListBinaryFormat_v1_0));
    const char* pieces[] = {"<dict>", "</dict>", "<key>", "</key>", "<integer>", "<real>", "<string>", "<![CDATA[", "<!--", "&", "\xff", "<"};
    std::mt19937 random(17);
    for (const std::string& document : {xml, binary}) {
        const bool isXML = &document == &xml;
        for (int round = 0; round < 2000; ++round) {
            std::string damaged = document;
            for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
                const size_t at = (isXML ? 0 : 8) + random() % (damaged.size() - (isXML ? 0 : 8));
                if (!isXML || random() % 2)
                    damaged[at] = static_cast<char>(random());
                else
                    damaged.insert(at, pieces[random() % std::size(pieces)]);
            }
            const auto data = bytesData(damaged);
            CFErrorRef error = nullptr;
            const auto wholeRead = adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
            const auto rawRead = adopt(platform::createPropertyListStreaming(data.get(), streamed, &error));
            EXPECT_EQ(rawRead.get() != nullptr, wholeRead.get() != nullptr) << round << (isXML ? " xml" : " binary");
            EXPECT_EQ(rawRead.get() == nullptr, error != nullptr);
            if (error)
                CFRelease(error);
        }
    }
}

namespace {

// The bytes in a new file of the test's own, open for reading from the position; closed and
// removed with it.
class FileOf {
public:
    explicit FileOf(const std::string& bytes, off_t position = 0)
    {
        char name[] = "/tmp/qm_plist_file_XXXXXX";
        descriptor_ = ::mkstemp(name);
        path_ = name;
        EXPECT_EQ(::write(descriptor_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::lseek(descriptor_, position, SEEK_SET);
    }
    ~FileOf()
    {
        ::close(descriptor_);
        ::unlink(path_.c_str());
    }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
    std::string path_;
};

// A document of several blocks of text, with every kind of markup, long texts and entities at
// places the block boundaries cut through, in this many entries.
std::string largeXML(size_t padding, int entries = 9000)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
                      std::string(padding, ' ') + "<dict><key>rows</key><array>";
    std::mt19937 random(5);
    for (int n = 0; n < entries; ++n) {
        xml += "<dict><key>name &amp; &#233;</key><string>" + std::string(random() % 40, 'x') + "&lt;&#x20AC;</string>";
        xml += "<!-- " + std::to_string(n) + " --><key>n</key><integer>" + std::to_string(random()) + "</integer>";
        xml += "<key>t</key><real>" + std::to_string(random() / 7.0) + "</real><key>c</key><string><![CDATA[a<b]]></string>";
        xml += "<key>d</key><data>AAEC/w==</data><key>b</key><" + std::string(n % 2 ? "true" : "false") + "/></dict>\n";
        if (n % 3000 == 0)
            xml += "<string>" + std::string(300'000 + n, 'y') + "</string>";
    }
    return xml + "</array></dict></plist>\n";
}

}  // namespace

// An open file is read block by block into what its whole bytes read as, wherever the blocks end;
// one that is no property list, empty, cut short or binary reads as its bytes do.
TEST(CFPropertyList, AFileReadsAsItsBytesWhereverItsBlocksEnd)
{
    const platform::PropertyListStreamedArrays none{"absent", 0, [] { return std::unique_ptr<platform::PropertyListArraySink>(); }};
    for (size_t padding : {0, 1, 7, 30, 101}) {
        SCOPED_TRACE(padding);
        const std::string xml = largeXML(padding);
        ASSERT_GT(xml.size(), size_t(2) << 20);
        const auto whole = read(bytesData(xml));
        const FileOf file(xml);
        const auto streamed = adopt(platform::createPropertyListStreaming(file.descriptor(), none, nullptr));
        ASSERT_TRUE(streamed);
        EXPECT_TRUE(CFEqual(streamed.get(), whole.get()));
    }

    const std::string sample = textOf(write(sampleDocument(), kCFPropertyListXMLFormat_v1_0));
    const std::string binary = textOf(write(sampleDocument(), kCFPropertyListBinaryFormat_v1_0));
    const std::pair<const char*, std::string> cases[] = {
        {"xml", sample},
        {"binary", binary},
        {"byte-order mark and white space", "\xEF\xBB\xBF  \n" + sample},
        {"empty", ""},
        {"text", "hello"},
        {"cut short", sample.substr(0, sample.size() - 20)},
        {"binary cut short", binary.substr(0, binary.size() - 3)},
        {"cut short after blocks", largeXML(0).substr(0, 1'500'000)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const FileOf file(bytes);
        CFErrorRef fileError = nullptr;
        CFErrorRef dataError = nullptr;
        const auto fromFile = adopt(platform::createPropertyListStreaming(file.descriptor(), none, &fileError));
        const auto fromData = adopt(platform::createPropertyListStreaming(bytesData(bytes).get(), none, &dataError));
        EXPECT_EQ(fromFile.get() != nullptr, fromData.get() != nullptr);
        if (fromFile && fromData)
            EXPECT_TRUE(CFEqual(fromFile.get(), fromData.get()));
        EXPECT_EQ(fileError != nullptr, dataError != nullptr);
        for (CFErrorRef error : {fileError, dataError}) {
            if (!error)
                continue;
            EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
            CFRelease(error);
        }
    }
}

// The end of a CDATA section, comment or processing instruction is found after its first
// characters repeat, and white space longer than a block is skipped, wherever the blocks of a
// file cut through them.
TEST(CFPropertyList, MarkupEndsAndLongWhiteSpaceReadWhereverTheBlocksEnd)
{
    const platform::PropertyListStreamedArrays none{"absent", 0, [] { return std::unique_ptr<platform::PropertyListArraySink>(); }};
    const std::string space = std::string(100'000, ' ') + std::string(100'000, '\t') + std::string(100'000, '\n');
    const auto expected = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef text : {CFSTR("a]]"), CFSTR("b"), CFSTR("c")})
        CFArrayAppendValue(expected.get(), text);
    for (size_t shift : {0, 1, 2, 5, 9}) {
        SCOPED_TRACE(shift);
        const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
        const std::string xml = head + std::string((size_t(1) << 18) - head.size() - 12 + shift, ' ') +
                                "<string><![CDATA[a]]]]></string><!-- x -- - ->--><? a ? > ?><string>b</string>" + space +
                                "<!--" + space + "--><string>c</string>" + space + "</array></plist>";
        const FileOf file(xml);
        for (const auto& got : {adopt(platform::createPropertyListStreaming(file.descriptor(), none, nullptr)),
                                adopt(platform::createPropertyListStreaming(bytesData(xml).get(), none, nullptr))}) {
            ASSERT_TRUE(got);
            EXPECT_TRUE(CFEqual(got.get(), expected.get()));
        }
    }
}

// A binary file is read block by block where it stands into what its whole bytes read as: texts
// longer than a block and objects cut by the blocks' ends included, from wherever the file's
// position stands, with the arrays it streams read the same way.
TEST(CFPropertyList, ABinaryFileReadsAsItsBytesFromWhereItStands)
{
    // Twice the entries of the XML: the binary form writes each repeated key and text once.
    const std::string binary = textOf(write(read(bytesData(largeXML(3, 18000))).get(), kCFPropertyListBinaryFormat_v1_0));
    ASSERT_GT(binary.size(), size_t(2) << 20);
    const auto whole = read(bytesData(binary));
    std::vector<CFIndex> live;
    const platform::PropertyListStreamedArrays none{"absent", 0, [] { return std::unique_ptr<platform::PropertyListArraySink>(); }};
    const platform::PropertyListStreamedArrays rows{"rows", 0, [&] { return std::make_unique<CountingSink>(live); }};
    const std::string prefix = "not the property list";
    for (const std::string& before : {std::string(), prefix}) {
        SCOPED_TRACE(before.size());
        const FileOf file(before + binary, static_cast<off_t>(before.size()));
        const auto fromFile = adopt(platform::createPropertyListStreaming(file.descriptor(), none, nullptr));
        ASSERT_TRUE(fromFile);
        EXPECT_TRUE(CFEqual(fromFile.get(), whole.get()));

        ASSERT_EQ(::lseek(file.descriptor(), static_cast<off_t>(before.size()), SEEK_SET), static_cast<off_t>(before.size()));
        const auto streamed = adopt(static_cast<CFDictionaryRef>(platform::createPropertyListStreaming(file.descriptor(), rows, nullptr)));
        ASSERT_TRUE(streamed);
        const auto wholeRows = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(whole.get()), CFSTR("rows")));
        EXPECT_TRUE(CFEqual(CFDictionaryGetValue(streamed.get(), CFSTR("rows")), integer(CFArrayGetCount(wholeRows)).get()));
    }

    // Cut short anywhere, the file is refused as corrupt, as its bytes are.
    for (size_t kept : {binary.size() / 3, binary.size() - 40}) {
        SCOPED_TRACE(kept);
        const FileOf file(binary.substr(0, kept));
        CFErrorRef error = nullptr;
        EXPECT_EQ(platform::createPropertyListStreaming(file.descriptor(), none, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
        CFRelease(error);
    }
}
