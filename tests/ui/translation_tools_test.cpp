// The translation developer tools: texts between quotes (alone, per line, from the clipboard), the
// export file's place and its failures; and the numbered text resources of a file.
#include "ui/text_resources.h"
#include "ui/translation_tools.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

std::vector<std::string> strings(CFArrayRef array)
{
    std::vector<std::string> all;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        all.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return all;
}

class ToolFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override { fs::remove_all(folder_); }
    const fs::path folder_ = fs::temp_directory_path() / "translation_tools_test";
};

}  // namespace

TEST(TranslationTools, TheTextBetweenTheFirstUnescapedQuotes)
{
    const struct {
        const char* line;
        const char* between;
    } cases[] = {
        {"KQTranslate(@\"Goal\", @\"\")", "Goal"},
        {"say \"the \\\"best\\\" shot\" twice", "the \\\"best\\\" shot"},   // escaped quotes stay inside
        {"\\\"not this\" \"but this\"", " "},                             // an escaped quote opens nothing
        {"no quotes at all", ""},
        {"only \"one quote", ""},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        const auto between = CFRef<CFMutableStringRef>::adopt(PARSE__Get_Text_Between_Quotes(cf(c.line).get()));
        ASSERT_TRUE(between) << c.line;
        EXPECT_EQ(CFStringToUTF8(between.get()), c.between) << c.line;
    }
    EXPECT_EQ(PARSE__Get_Text_Between_Quotes(nullptr), nullptr);

    const auto lines = CFRef<CFArrayRef>::adopt(
        PARSE__text_between_quotes_into_array(cf("a \"Pass\" b\r\nnothing here\r\"Shot\" \"x\"\n\"\"\nlast \"open").get()));
    EXPECT_EQ(strings(lines.get()), (std::vector<std::string>{"Pass", "Shot", ""}));
    EXPECT_EQ(CFArrayGetCount(CFRef<CFArrayRef>::adopt(PARSE__text_between_quotes_into_array(nullptr)).get()), 0);
}

TEST(TranslationTools, TheClipboardToolTakesTheQuotedTextOfEachLine)
{
    const void* types[] = {NSPasteboardTypeString};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    NSPasteboard::generalPasteboard()->declareTypes_owner(declared.get(), nullptr);
    NSPasteboard::generalPasteboard()->setString_forType(cf("x = \"Corner\";\ny = \"Free kick\";\n").get(),
                                                         NSPasteboardTypeString);
    const auto listed = CFRef<CFArrayRef>::adopt(TRANSLATE_v2___PASTEBOARD_export_strings_between_quotes());
    EXPECT_EQ(strings(listed.get()), (std::vector<std::string>{"Corner", "Free kick"}));
}

TEST_F(ToolFolder, TheExportGoesToTheLanguagesTableFileAndSaysWhyWhenItCannot)
{
    EXPECT_EQ(TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file(folder_.string()),
              (folder_ / "TRANS_MAIN_English.strings").string());
    std::ofstream(folder_ / "TRANS_MAIN_English.strings") << "old lines\n";
    EXPECT_EQ(TRANSLATE_v2__Export_translations_for_language(folder_.string()), 0);
    std::ifstream written(folder_ / "TRANS_MAIN_English.strings");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "") << "the bundle has no numbered tables";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    EXPECT_EQ(TRANSLATE_v2__Export_translations_for_language((folder_ / "missing").string()), 1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("missing"), std::string::npos);

    fs::remove(folder_ / "TRANS_MAIN_English.strings");
    fs::create_directories(folder_ / "TRANS_MAIN_English.strings" / "in the way");
    EXPECT_EQ(TRANSLATE_v2__Export_translations_for_language(folder_.string()), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[1].alert.messageText, "Could not delete old file.");
}

TEST_F(ToolFolder, TextResourcesAreReplacedReadBackAndCutTo249Bytes)
{
    const std::string path = (folder_ / "notes.GZtxt").string();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>text</key>"
                           "<string>Half time</string></dict></plist>\n";
    Str255 read;
    EXPECT_EQ(Read_Resource_TEXT(path, 2000, read), 0);
    EXPECT_EQ(read[0], 0) << "an absent resource reads empty";

    EXPECT_EQ(Write_Resource_TEXT(path, 2000, PSTR("120")), 0);
    EXPECT_EQ(Write_Resource_TEXT(path, 2000, PSTR("-45")), 0);
    ASSERT_EQ(Read_Resource_TEXT(path, 2000, read), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read + 1), read[0]), "-45") << "replaced, not added";

    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, 1 << 20));
    const auto file = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    ASSERT_TRUE(file && CFGetTypeID(file.get()) == CFDictionaryGetTypeID());
    const auto resources = static_cast<CFDictionaryRef>(file.get());
    EXPECT_EQ(CFDictionaryGetCount(resources), 2) << "the text and one resource";
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(resources, CFSTR("text")))), "Half time");

    auto longer = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, resources));
    CFDictionarySetValue(longer.get(), CFSTR("1955"), cf(std::string(300, 'Q')).get());
    ASSERT_EQ(Read_Resource_TEXT(longer.get(), 1955, read), 0);
    EXPECT_EQ(read[0], kResourceTEXTReadBytes);

    const std::string plain = (folder_ / "plain.txt").string();
    std::ofstream(plain) << "not a document of ours";
    EXPECT_EQ(Read_Resource_TEXT(plain, 2000, read), -1);
    EXPECT_EQ(Write_Resource_TEXT(plain, 2000, PSTR("1")), -1);
    std::ifstream kept(plain);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a document of ours") << "left as it was";
    EXPECT_EQ(Read_Resource_TEXT((folder_ / "none").string(), 2000, read), -1);
}
