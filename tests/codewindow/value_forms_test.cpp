// The value forms of code window archives: colour and image dictionaries, zlib streams and text
// attributes, as the stored files hold them.
#include "codewindow/text_attributes.h"
#include "codewindow/value_forms.h"
#include "platform/appkit/text/font.h"
#include "platform/cf/cf.h"
#include "platform/cf/compression.h"
#include "tests/codewindow/archive_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace codewindow_test;

namespace {

// An object that archives whatever its writer writes.
class Writer : public NSObject, public NSCoding {
public:
    explicit Writer(std::function<void(NSCoder*)> write) : write_(std::move(write)) {}
    CFTypeID typeID() const override { return 0x57524954; }
    const char* classNameForKeyedArchiver() const override { return "Writer"; }
    void encodeWithCoder(NSCoder* coder) const override { write_(coder); }

private:
    std::function<void(NSCoder*)> write_;
};

// Archives what write writes, then decodes the archive with read.
void roundTrip(std::function<void(NSCoder*)> write, std::function<void(NSCoder*)> read)
{
    NSAutoreleasePool pool;
    auto writer = CFRef<Writer*>::adopt(new Writer(std::move(write)));
    auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(writer, nullptr));
    ASSERT_TRUE(data);
    static std::function<void(NSCoder*)> reader;
    reader = std::move(read);
    static const NSKeyedArchiveClass readerClass{"Writer", [](NSCoder* coder) -> NSObject* {
        reader(coder);
        return new Writer({});
    }};
    EXPECT_TRUE(NSKeyedUnarchiver::unarchivedObjectOfClasses({&readerClass}, data, nullptr));
}

double entry(CFDictionaryRef dictionary, const char* key)
{
    auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(
        CFDictionaryGetValue(dictionary, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)).get())));
    return number ? number->doubleValue() : -1;
}

TEST(ValueForms, ColoursAreStoredPremultipliedInStepsOf255)
{
    struct Case {
        float rgba[4];
        double stored[4];
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 1}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {64 / 255.0, 64 / 255.0, 64 / 255.0, 128 / 255.0}},
        {{0.3f, 0.6f, 0.9f, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto colour = CFRef<CGColorRef>::adopt(CWCGColorCreateWithRGBA(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]));
        roundTrip([&](NSCoder* coder) { CWCGColorEncode(colour, coder, CFSTR("v")); },
                  [&](NSCoder* coder) {
                      auto* stored = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(
                          coder->decodeObjectOfClasses_forKey({&kNSDictionaryArchiveClass, &kNSNumberArchiveClass}, CFSTR("v"))));
                      ASSERT_TRUE(stored);
                      const char* keys[4] = {"r", "g", "b", "a"};
                      for (int i = 0; i < 4; ++i)
                          EXPECT_DOUBLE_EQ(entry(stored, keys[i]), c.stored[i]) << keys[i];
                  });
    }
}

TEST(ValueForms, IncompleteColourDictionariesReadAsNoColour)
{
    const std::pair<const char*, CFRef<CFTypeRef>> cases[] = {
        {"no alpha", dictionaryOf({{"r", real(1)}, {"g", real(0)}, {"b", real(0)}})},
        {"green as text", dictionaryOf({{"r", real(1)}, {"g", CFRef<CFTypeRef>::retain(CFSTR("0"))}, {"b", real(0)}, {"a", real(1)}})},
        {"not a dictionary", CFRef<CFTypeRef>::retain(CFSTR("red"))},
    };
    for (const auto& [name, value] : cases) {
        CFTypeRef stored = value.get();
        roundTrip([&](NSCoder* coder) { coder->encodeObject_forKey(static_cast<const NSObject*>(stored), CFSTR("v")); },
                  [&](NSCoder* coder) { EXPECT_FALSE(CFRef<CGColorRef>::adopt(CWCGColorCreateFromDecoder(coder, CFSTR("v")))) << name; });
    }
}

TEST(ValueForms, ImagePixelsMustFillWidthTimesHeight)
{
    for (std::size_t length : {23u, 24u, 25u}) {
        std::vector<UInt8> bytes(length, 0x40);
        auto raw = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), CFIndex(length)));
        auto image = CFRef<CGImageRef>::adopt(CWCGImageCreateFromDict(static_cast<CFDictionaryRef>(
            dictionaryOf({{"data", CFRef<CFTypeRef>::retain(compressedData(raw).get())}, {"width", integer(3)}, {"height", integer(2)}})
                .get())));
        EXPECT_EQ(bool(image), length == 24) << length;
    }
}

TEST(ValueForms, ZlibStreams)
{
    auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, nullptr, 0));
    EXPECT_EQ(CFDataGetLength(compressedData(empty)), 0);
    EXPECT_EQ(CFDataGetLength(decompressedData(empty, 0)), 0);

    const UInt8 ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, ten, 10));
    auto stream = compressedData(data);
    ASSERT_TRUE(stream);
    EXPECT_EQ(CFDataGetBytePtr(stream)[0], 0x78);
    EXPECT_TRUE(CFEqual(decompressedData(stream, 10).get(), data.get()));

    const std::vector<UInt8> whole(CFDataGetBytePtr(stream), CFDataGetBytePtr(stream) + CFDataGetLength(stream));
    struct Case {
        const char* name;
        std::vector<UInt8> bytes;
        CFIndex limit;
    };
    std::vector<UInt8> trailing = whole;
    trailing.push_back(0);
    const Case refused[] = {
        {"truncated", std::vector<UInt8>(whole.begin(), whole.end() - 3), 10},
        {"beyond the limit", whole, 9},
        {"trailing bytes", trailing, 10},
        {"not zlib", std::vector<UInt8>(10, 0xAB), 10},
    };
    for (const Case& c : refused) {
        auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, c.bytes.data(), CFIndex(c.bytes.size())));
        EXPECT_FALSE(decompressedData(bytes, c.limit)) << c.name;
    }
}

TEST(ValueForms, TextAttributesKeepFontAndColoursAndDropTheRest)
{
    auto attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(attributes, NSFontAttributeName, NSFont::fontWithName_size(CFSTR("Serif"), 13));
    CFDictionarySetValue(attributes, NSForegroundColorAttributeName, NSColor::blackColor());
    CFDictionarySetValue(attributes, NSShadowAttributeName, CFSTR("shadow"));
    CFDictionarySetValue(attributes, NSKernAttributeName, real(1.5).get());

    auto cross = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, attributes));
    CWStrAttrsConvertCurrentToCrossPlatform(cross);
    EXPECT_TRUE(CFDictionaryContainsKey(cross, CFSTR("__CWFont")));
    EXPECT_TRUE(CFDictionaryContainsKey(cross, CFSTR("__CWForegroundColor")));
    EXPECT_TRUE(CFDictionaryContainsKey(cross, NSKernAttributeName));
    EXPECT_EQ(CFDictionaryGetCount(cross), 3);

    CWStrAttrsConvertCrossToCurrentPlatform(cross);
    CFDictionaryRemoveValue(attributes, NSShadowAttributeName);
    EXPECT_TRUE(CFEqual(cross.get(), attributes.get()));
}

}  // namespace
