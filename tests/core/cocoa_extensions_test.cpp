#include "core/cocoa_extensions.h"

#include "pstring_helpers.h"

#include "platform/cf/null.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Text = CFRef<CFStringRef>;

Text text(const char* utf8) { return Text::adopt(CFStringCreateWithUTF8(utf8)); }

std::string utf8(CFTypeRef string) { return CFStringToUTF8(static_cast<CFStringRef>(string)); }

// An empty folder named by TMPDIR while the object lives; afterwards removed with its files and
// TMPDIR restored.
class ScopedTemporaryFolder {
public:
    ScopedTemporaryFolder()
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const char* previous = std::getenv("TMPDIR");
        previous_ = previous ? previous : "";
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTemporaryFolder()
    {
        if (previous_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previous_.c_str(), 1);
        fs::remove_all(folder);
    }
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;

    const fs::path folder = fs::path(std::getenv("HOME")).parent_path() / "tmp-temporary-files";

private:
    std::string previous_;
};

CFRef<CFDictionaryRef> dictionary(std::initializer_list<std::pair<const char*, CFTypeRef>> entries)
{
    CFMutableDictionaryRef result = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                              &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : entries)
        CFDictionarySetValue(result, text(key), value);
    return CFRef<CFDictionaryRef>::adopt(result);
}

CFRef<CFArrayRef> strings(std::initializer_list<const char*> texts)
{
    CFMutableArrayRef result = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (const char* t : texts)
        CFArrayAppendValue(result, text(t));
    return CFRef<CFArrayRef>::adopt(result);
}

std::vector<std::string> textsOf(CFArrayRef array)
{
    std::vector<std::string> result;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        result.push_back(utf8(CFArrayGetValueAtIndex(array, i)));
    return result;
}

// Runs the call and returns what it wrote to standard error (the assertion reports).
template <typename Call>
std::string reportsOf(Call call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

class CocoaExtensions : public testing::Test {
    NSAutoreleasePool pool_;
};

TEST_F(CocoaExtensions, ConstrainsPointsToLines)
{
    struct Case {
        NSPoint point, a, b;
        bool clamp;
        NSPoint expected;
    };
    const Case cases[] = {
        {{5, 7}, {0, 0}, {10, 0}, false, {5, 0}},        {{5, 7}, {0, 0}, {0, 10}, false, {0, 7}},
        {{20, 20}, {0, 0}, {10, 10}, true, {10, 10}},    {{20, 20}, {0, 0}, {10, 10}, false, {20, 20}},
        {{3, 1}, {0, 0}, {4, 4}, false, {2, 2}},         {{-5, -3}, {0, 0}, {10, 10}, true, {0, 0}},
        {{15, 3}, {0, 0}, {10, 0}, true, {10, 0}},       {{2, 9}, {1, 1}, {1, 1}, false, {1, 9}},
    };
    for (const Case& c : cases) {
        NSPoint result = KQPointConstrainToLine(c.point, c.a, c.b, c.clamp);
        EXPECT_FLOAT_EQ(result.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(result.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

TEST_F(CocoaExtensions, CreatesTemporaryFilesUnderFreeNames)
{
    ScopedTemporaryFolder temporary;
    const fs::path folder = KQPrivateTemporaryFolder();
    EXPECT_EQ(folder.parent_path(), fs::canonical(temporary.folder));
    struct stat own {};
    ASSERT_EQ(lstat(folder.c_str(), &own), 0);
    EXPECT_EQ(own.st_mode & 0777, 0700u);   // a folder of this process alone

    EXPECT_EQ(utf8(KQTemporaryFile(CFSTR("clip"), CFSTR("mov"))), (folder / "clip.mov").string());
    EXPECT_EQ(utf8(KQTemporaryFile(CFSTR("clip"), CFSTR("mov"))), (folder / "clip_1.mov").string());
    EXPECT_EQ(utf8(KQTemporaryFile(CFSTR("clip"), nullptr)), (folder / "clip").string());
    EXPECT_EQ(fs::file_size(folder / "clip_1.mov"), 0u);
    struct stat info {};
    ASSERT_EQ(stat((folder / "clip.mov").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);   // owner only
    for (CFStringRef base : {CFSTR("../clip"), CFSTR(".."), CFSTR("")})
        EXPECT_EQ(KQTemporaryFile(base, CFSTR("mov")), nullptr);
    EXPECT_EQ(KQTemporaryFile(CFSTR("clip"), CFSTR("x/y")), nullptr);
}

// At quit the private folder goes with all in it; a file asked for later gets a new private folder.
TEST_F(CocoaExtensions, ThePrivateFolderIsRemovedWhole)
{
    ScopedTemporaryFolder temporary;
    const fs::path folder = KQPrivateTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    const fs::path movie = utf8(KQTemporaryFile(CFSTR("Rotated movie"), CFSTR("mov")));
    fs::create_directories(folder / "Quillmatch" / "Playlist");
    std::ofstream(folder / "Quillmatch" / "Playlist" / "item") << "x";
    KQRemovePrivateTemporaryFolders();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(temporary.folder));

    const fs::path again = utf8(KQTemporaryFile(CFSTR("Rotated movie"), CFSTR("mov")));
    EXPECT_EQ(again.parent_path().parent_path(), fs::canonical(temporary.folder));
    EXPECT_NE(again.parent_path(), folder);
    EXPECT_TRUE(fs::exists(again));
}

TEST_F(CocoaExtensions, MapsAndFiltersArrays)
{
    CFRef<CFArrayRef> words = strings({"a", "bb", "ccc"});
    auto lengthOrNull = [](CFTypeRef element, NSUInteger index) -> CFTypeRef {
        return index == 1 ? nullptr : NSNumber::numberWithInteger(CFStringGetLength(static_cast<CFStringRef>(element)));
    };

    NSMutableArray* mapped = nullptr;
    std::string reports = reportsOf([&] { mapped = kq_map(words, lengthOrNull); });
    ASSERT_EQ(CFArrayGetCount(mapped), 3);
    EXPECT_EQ(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(mapped, 2))->longLongValue(), 3);
    EXPECT_EQ(CFArrayGetValueAtIndex(mapped, 1), NSNull::null());
    EXPECT_NE(reports.find("Assertion: (KQAssertNeverExecuted was executed)"), std::string::npos);

    NSMutableArray* kept = kq_mapAndFilter(words, lengthOrNull);
    ASSERT_EQ(CFArrayGetCount(kept), 2);
    EXPECT_EQ(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(kept, 1))->longLongValue(), 3);

    NSMutableArray* filtered = kq_filter(words, [](CFTypeRef, NSUInteger index) { return index != 1; });
    EXPECT_EQ(textsOf(filtered), (std::vector<std::string>{"a", "ccc"}));

    EXPECT_EQ(kq_map(nullptr, lengthOrNull), nullptr);
    EXPECT_EQ(kq_filter(nullptr, [](CFTypeRef, NSUInteger) { return true; }), nullptr);
}

TEST_F(CocoaExtensions, SubpoolDrainsWhatTheBlockAutoreleased)
{
    CFStringRef object = CFStringCreateWithUTF8("x");
    CFRetain(object);
    kq_subpool([&] { CFAutorelease(object); });
    EXPECT_EQ(CFGetRetainCount(object), 1);
    CFRelease(object);
}

TEST_F(CocoaExtensions, ConvertsColours)
{
    struct HexCase {
        const char* text;
        bool accepted;
        int red = 0, green = 0, blue = 0;
    };
    const HexCase hexCases[] = {
        {"#ff8000", true, 255, 128, 0}, {"#FF8000", true, 255, 128, 0}, {"#12aB7f", true, 0x12, 0xAB, 0x7F},
        {"ff8000", false},              {"#ff80", false},                {"#gg8000", false},
        {"#ff80001", false},            {"#+f8000", false},             {"# f8000", false},
    };
    for (const HexCase& c : hexCases) {
        NSColor* color = kq_colorFromRGBHexString(text(c.text));
        ASSERT_EQ(color != nullptr, c.accepted) << c.text;
        if (!color)
            continue;
        EXPECT_DOUBLE_EQ(color->redComponent() * 255, c.red) << c.text;
        EXPECT_DOUBLE_EQ(color->greenComponent() * 255, c.green) << c.text;
        EXPECT_DOUBLE_EQ(color->blueComponent() * 255, c.blue) << c.text;
        EXPECT_DOUBLE_EQ(color->alphaComponent(), 1);
    }

    EXPECT_EQ(utf8(kq_RGBHexString(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1))), "#FF0000");
    EXPECT_EQ(utf8(kq_RGBHexString(kq_colorFromRGBHexString(CFSTR("#12AB7F")))), "#12AB7F");

    RGBColor rgb = kq_RGBColor(kq_colorFromRGBColor({65535, 0, 65535}));
    EXPECT_EQ(rgb.red, 65535);
    EXPECT_EQ(rgb.green, 0);
    EXPECT_EQ(rgb.blue, 65535);

    struct ContrastCase {
        double grey;
        double expected;   // 0 black, 1 white
    };
    for (const ContrastCase& c : {ContrastCase{0.5, 1}, ContrastCase{0.51, 0}, ContrastCase{0, 1}, ContrastCase{1, 0}}) {
        NSColor* contrast = kq_contrastingBlackOrWhite(NSColor::colorWithDeviceRed_green_blue_alpha(c.grey, c.grey, c.grey, 1));
        EXPECT_EQ(contrast->redComponent(), c.expected) << c.grey;
        EXPECT_EQ(contrast->alphaComponent(), 1);
    }
}

TEST_F(CocoaExtensions, EditsStringsWithCharacterSets)
{
    EXPECT_EQ(utf8(kq_stringByEscapingCharactersInSet_withString(CFSTR("a:b:"), CFSTR(":"), CFSTR("+"))), "a+:b+:");
    EXPECT_EQ(utf8(kq_stringByRemovingCharactersInSet(CFSTR("a-b_c"), CFSTR("-_"))), "abc");
    EXPECT_EQ(utf8(kq_stringByReplacingCharactersInSet_withString(CFSTR("a-b_c"), CFSTR("-_"), CFSTR(".."))),
              "a..b..c");

    NSString* refused = nullptr;
    std::string reports = reportsOf(
        [&] { refused = kq_stringByReplacingCharactersInSet_withString(CFSTR("a-b"), CFSTR("-"), CFSTR("x-")); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(reports.find("Assertion: ([replacement rangeOfCharacterFromSet:chars].location == NSNotFound)"),
              std::string::npos);

    EXPECT_TRUE(kq_containsString(CFSTR("Hello"), CFSTR("ell")));
    EXPECT_FALSE(kq_containsString(CFSTR("Hello"), CFSTR("ELL")));
    EXPECT_TRUE(kq_containsString_options(CFSTR("Hello"), CFSTR("ELL"), kCFCompareCaseInsensitive));
    EXPECT_FALSE(kq_containsString(nullptr, CFSTR("a")));
}

TEST_F(CocoaExtensions, MovesTextBetweenByteStringsAndStrings)
{
    using test_pstring::PStr;
    PStr hello("Hello");
    EXPECT_EQ(utf8(kq_stringFromPString(hello)), "Hello");

    PStr out;
    kq_fillPString(CFSTR("World"), out);
    EXPECT_EQ(test_pstring::text(out), "World");
    EXPECT_TRUE(out.guardIntact());

    std::string reports = reportsOf([] { kq_fillPString(CFSTR("x"), nullptr); });
    EXPECT_NE(reports.find("Assertion: (pstring)"), std::string::npos);
    reports = reportsOf([] { EXPECT_EQ(kq_stringFromPString(nullptr), nullptr); });
    EXPECT_NE(reports.find("Assertion: (str)"), std::string::npos);
}

TEST_F(CocoaExtensions, EncodesAndDecodesBase64)
{
    struct Case {
        const char* encoded;
        const char* decoded;   // null: refused
    };
    const Case cases[] = {
        {"aGVsbG8=", "hello"}, {"aGVs\nbG8=", "hello"}, {"", ""}, {"a*b=", nullptr}, {"aGVsbG8=x", nullptr},
        {"aGVsbG8=\xC3\xA9", nullptr},
    };
    for (const Case& c : cases) {
        NSData* data = kq_base64Decode(text(c.encoded));
        ASSERT_EQ(data != nullptr, c.decoded != nullptr) << c.encoded;
        if (data) {
            EXPECT_EQ(std::string(data->bytes().begin(), data->bytes().end()), c.decoded) << c.encoded;
        }
    }
    CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>("hello"), 5));
    EXPECT_EQ(utf8(kq_base64Encode(bytes)), "aGVsbG8=");
}

TEST_F(CocoaExtensions, FillsTemplatesWithNamedArguments)
{
    CFRef<CFDictionaryRef> arguments = dictionary({{"name", CFSTR("Ann")}, {"n", NSNumber::numberWithInteger(3)}});
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"Hi ${name}, ${n} clips ${x}", "Hi Ann, 3 clips <nil>"},
        {"${name}${name}", "AnnAnn"},
        {"no placeholders", "no placeholders"},
        {"open ${name", "open Ann"},
        {"$name {n} $", "$name {n} $"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(kq_stringWithFormat_argsByName(text(c.format), arguments)), c.expected) << c.format;

    std::string reports = reportsOf([&] { EXPECT_EQ(kq_stringWithFormat_argsByName(nullptr, arguments), nullptr); });
    EXPECT_NE(reports.find("Assertion: (format)"), std::string::npos);
}

TEST_F(CocoaExtensions, MakesErrorsOfTheProgramsDomain)
{
    NSError* error = kq_errorWithDescription_longDescription(CFSTR("Cannot open"), CFSTR("Try again"));
    EXPECT_EQ(utf8(error->domain()), "KQErrorDomain");
    EXPECT_EQ(error->code(), 0);
    EXPECT_EQ(utf8(CFDictionaryGetValue(error->userInfo(), kCFErrorLocalizedDescriptionKey)), "Cannot open");
    EXPECT_EQ(utf8(CFDictionaryGetValue(error->userInfo(), kCFErrorLocalizedRecoverySuggestionKey)), "Try again");

    NSError* filled = nullptr;
    EXPECT_TRUE(kq_putErrorInto_description(&filled, CFSTR("Short")));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(utf8(CFDictionaryGetValue(filled->userInfo(), kCFErrorLocalizedDescriptionKey)), "Short");
    EXPECT_FALSE(CFDictionaryContainsKey(filled->userInfo(), kCFErrorLocalizedRecoverySuggestionKey));
    EXPECT_TRUE(kq_putErrorInto_description_longDescription(nullptr, CFSTR("a"), CFSTR("b")));
}

TEST_F(CocoaExtensions, PassesBetweenURLsAndFileReferences)
{
    fs::path file = fs::path(std::getenv("HOME")) / "reference-target.txt";
    FILE* created = std::fopen(file.c_str(), "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text(file.c_str()), kCFURLPOSIXPathStyle, false));

    FSRef ref{};
    ASSERT_TRUE(kq_fillFSRef(url, &ref));
    NSURL* back = kq_URLFromFSRef(&ref);
    ASSERT_NE(back, nullptr);
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(back, kCFURLPOSIXPathStyle));
    EXPECT_EQ(utf8(path), file.string());

    std::string reports = reportsOf([&] {
        EXPECT_FALSE(kq_fillFSRef(url, nullptr));
        EXPECT_EQ(kq_URLFromFSRef(nullptr), nullptr);
    });
    EXPECT_NE(reports.find("Assertion: (fsref)"), std::string::npos);
}

TEST_F(CocoaExtensions, BuildsMenusFromProperties)
{
    NSMenuItem* open = kq_menuItemWithProperties(dictionary({{"title", CFSTR("Open")}, {"action", CFSTR("openDocument:")}}));
    EXPECT_EQ(utf8(open->title()), "Open");
    EXPECT_EQ(utf8(open->action()), "openDocument:");

    NSMenuItem* full = kq_menuItemWithProperties(dictionary({{"title", CFSTR("Bold")},
                                                             {"tag", NSNumber::numberWithInteger(7)},
                                                             {"state", NSNumber::numberWithInteger(NSOnState)},
                                                             {"enabled", kCFBooleanFalse},
                                                             {"keyEquivalent", CFSTR("b")},
                                                             {"tag_typo", CFSTR("ignored")},
                                                             {"title", CFSTR("Bold")}}));
    EXPECT_EQ(full->tag(), 7);
    EXPECT_EQ(full->state(), NSOnState);
    EXPECT_FALSE(full->isEnabled());
    EXPECT_EQ(utf8(full->keyEquivalent()), "b");
    EXPECT_EQ(full->action(), nullptr);

    CFMutableArrayRef elements = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    CFArrayAppendValue(elements, open);
    CFArrayAppendValue(elements, dictionary({{"title", CFSTR("Close")}}));
    CFArrayAppendValue(elements, NSNumber::numberWithInteger(1));   // neither: skipped
    NSMenu* menu = kq_menuWithItemProperties(elements);
    CFRelease(elements);
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0), open);
    EXPECT_EQ(utf8(menu->itemAtIndex(1)->title()), "Close");

    CFStringRef target = CFStringCreateWithUTF8("controller");
    NSMenuItem* save = kq_addItemWithTitle_action_target_keyEquivalent(menu, CFSTR("Save"), CFSTR("saveDocument:"),
                                                                       const_cast<NSString*>(target), CFSTR("s"));
    EXPECT_EQ(CFGetRetainCount(target), 2);   // the item holds its target
    EXPECT_EQ(save->target(), target);
    EXPECT_EQ(menu->itemAtIndex(2), save);
    NSMenuItem* plain = kq_addItemWithTitle_action(menu, CFSTR("Quit"), CFSTR("terminate:"));
    EXPECT_EQ(utf8(plain->keyEquivalent()), "");
    EXPECT_EQ(plain->target(), nullptr);
    EXPECT_EQ(kq_addItemWithProperties(nullptr, nullptr), nullptr);
    CFRelease(target);
}

}  // namespace
