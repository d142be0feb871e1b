// The string lists of a resource file and the translation tools over them: the layout of a list's
// bytes, the table groups, padding, blanking a language, searching and replacing, the format check,
// and the developer forms that read and write the chosen file whole.
#include "ui/string_list_resources.h"
#include "ui/text_resources.h"

#include "core/resource_pictures.h"

#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

CFRef<CFMutableDictionaryRef> emptyResources()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

Strings numbered(std::size_t count, const std::string& prefix = "s")
{
    Strings all;
    for (std::size_t i = 1; i <= count; ++i)
        all.push_back(prefix + std::to_string(i));
    return all;
}

std::string tableOf(SInt32 list)
{
    Str255 name;
    name[0] = 99;
    const SInt32 result = TRANSLATE_v2__Get_Strings_File_Name_for_old_STR_Num(list, name);
    const std::string table(reinterpret_cast<const char*>(name + 1), name[0]);
    return result == 0 ? table : "<" + std::to_string(result) + ">" + table;
}

class StringListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override { fs::remove_all(folder_); }
    const fs::path folder_ = fs::temp_directory_path() / "string_list_resources_test";
};

}  // namespace

TEST(StringLists, BytesHoldTheCountThenLengthPrefixedStrings)
{
    const StringListBytes bytes = STR_bytes({"50", "", "Goal"});
    EXPECT_EQ(bytes, (StringListBytes{0, 3, 2, '5', '0', 0, 4, 'G', 'o', 'a', 'l'}));
    EXPECT_EQ(STR_strings(bytes), (Strings{"50", "", "Goal"}));
    EXPECT_EQ(STR_strings(STR_bytes(numbered(300))).size(), 300u) << "a count above 255 uses both bytes";

    const struct {
        SInt32 n;
        SInt32 result, start, length;
    } places[] = {{1, 0, 2, 2}, {2, 0, 5, 0}, {3, 0, 6, 4}, {0, -1, 0, 0}, {4, -1, 0, 0}};
    for (const auto& p : places) {
        SInt32 start = -7, length = -7;
        EXPECT_EQ(Get_Start_and_Length_of_STR_resource_in_Handle(bytes, p.n, &start, &length), p.result) << p.n;
        EXPECT_EQ(start, p.start) << p.n;
        EXPECT_EQ(length, p.length) << p.n;
    }
    // A list that states more strings than its bytes hold.
    const StringListBytes cut{0, 3, 1, 'a', 4, 'b'};
    SInt32 start = 0, length = 0;
    EXPECT_EQ(Get_Start_and_Length_of_STR_resource_in_Handle(cut, 2, &start, &length), -2);
    EXPECT_EQ(Get_Start_and_Length_of_STR_resource_in_Handle(cut, 3, &start, &length), -2);
    EXPECT_EQ(STR_strings(cut), (Strings{"a"}));

    const struct {
        SInt32 count;
        UInt8 high, low;
    } counters[] = {{0, 0, 0}, {127, 0, 127}, {128, 0, 128}, {256, 1, 0}, {1000, 3, 232}};
    for (const auto& c : counters) {
        UInt8 high = 9, low = 9;
        Convert_long_to_2_part_STR_counter(c.count, &high, &low);
        EXPECT_EQ(high, c.high) << c.count;
        EXPECT_EQ(low, c.low) << c.count;
    }
}

TEST(StringLists, OldListNumbersGoToTheirTableGroupsAndAreCounted)
{
    const struct {
        SInt32 list;
        const char* table;
    } cases[] = {
        {1, "TRANS_D"},       {1000, "TRANS_D"},    {1001, "TRANS_E"},     {2000, "TRANS_E"},
        {2001, "TRANS_F"},    {10000, "TRANS_F"},   {10001, "TRANS_G"},    {10500, "TRANS_G"},
        {10501, "TRANS_H"},   {10997, "TRANS_H"},   {10998, "TRANS_MENUS"}, {11025, "TRANS_MENUS"},
        {11026, "TRANS_I"},   {30000, "TRANS_I"},   {30001, "<1>"},        {-5, "TRANS_D"},
    };
    TRANSLATE_v2__table_group_counts() = {};
    for (const auto& c : cases)
        EXPECT_EQ(tableOf(c.list), c.table) << c.list;
    EXPECT_EQ(TRANSLATE_v2__table_group_counts(), (TableGroupCounts{2, 3, 2, 2, 2, 2, 2}));

    const auto resources = emptyResources();
    Set_STR_resource(resources.get(), 128, STR_bytes(numbered(3)));
    Set_STR_resource(resources.get(), 129, STR_bytes(numbered(4)));
    Set_STR_resource(resources.get(), 11000, STR_bytes(numbered(7)));
    Set_STR_resource(resources.get(), 20000, STR_bytes(numbered(1)));
    EXPECT_EQ(TRANSLATE_v2__count_old_translations_for_each_new_file_group(resources.get()),
              (TableGroupCounts{7, 7, 0, 0, 0, 0, 1}));
    EXPECT_EQ(TRANSLATE_v2__table_group_counts(), (TableGroupCounts{1, 2, 0, 0, 0, 0, 1})) << "lists per group";
    EXPECT_EQ(Get_Sum_of_STR_Handles(resources.get()), (2 + 3 * 3) + (2 + 4 * 3) + (2 + 7 * 3) + (2 + 3));
}

TEST(StringLists, PaddingBlankingAndReplacingChangeOnlyWhatTheyName)
{
    const auto resources = emptyResources();
    Set_STR_resource(resources.get(), 300, STR_bytes(numbered(130, "e")));
    Set_STR_resource(resources.get(), 301, STR_bytes(numbered(28, "short")));
    Set_STR_resource(resources.get(), 299, STR_bytes(numbered(60, "low")));
    Set_STR_resource(resources.get(), 5, STR_bytes({"a goal", "goal kick goal"}));

    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 300), 130);
    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 77), 0);

    EXPECT_EQ(Delete_All_Translations_for_Language(resources.get()), 1) << "only lists from 300 with 29 strings";
    const Strings blanked = STR_strings(STR_resource(resources.get(), 300));
    ASSERT_EQ(blanked.size(), 130u);
    for (std::size_t i = 0; i < blanked.size(); ++i) {
        const bool language = i + 1 == 29 || i + 1 == 79 || i + 1 == 129;
        EXPECT_EQ(blanked[i], language ? "" : "e" + std::to_string(i + 1)) << i + 1;
    }
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 299)), numbered(60, "low"));
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 301)), numbered(28, "short"));

    EXPECT_EQ(Expand_STRs(resources.get()), 2) << "lists 5 and 301";
    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 5), 40);
    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 301), 40);
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 301))[27], "short28");
    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 299), 60) << "longer lists stay";
    EXPECT_EQ(Expand_STR(resources.get(), 5, 20), 0);
    EXPECT_EQ(Count_Strings_in_STR_Resource(resources.get(), 5), 40) << "padding never shortens";
    EXPECT_EQ(Expand_STR(resources.get(), 5, kLongestExpandedList + 1), -1);
    EXPECT_EQ(Expand_STR(resources.get(), 6, 10), -1);
    EXPECT_EQ(STR_resource(resources.get(), 6), StringListBytes{}) << "no list made";

    EXPECT_EQ(zero_STR_resource(resources.get(), 299, 2), 0);
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 299))[1], "");
    EXPECT_EQ(zero_STR_resource(resources.get(), 299, 61), -1);

    EXPECT_EQ(Find_string_in_RESOURCE_string(resources.get(), "goal"), 2);
    EXPECT_EQ(Find_and_replace_in_STR(resources.get(), "goal", "try"), 2);
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 5))[1], "try kick try");
    EXPECT_EQ(Find_string_in_RESOURCE_string(resources.get(), "goal"), 0);
    EXPECT_EQ(Find_and_replace_in_STR(resources.get(), "", "x"), 0);
    Set_STR_resource(resources.get(), 7, STR_bytes({std::string(200, 'q') + "b"}));
    EXPECT_EQ(Find_and_replace_in_STR(resources.get(), "q", "qq"), 0) << "a result over 255 bytes is left";
    EXPECT_EQ(STR_strings(STR_resource(resources.get(), 7))[0], std::string(200, 'q') + "b");
}

TEST(StringLists, TheFormatCheckFindsListsWhoseCountLies)
{
    const auto resources = emptyResources();
    Set_STR_resource(resources.get(), 10, STR_bytes({"one", "two"}));
    Set_STR_resource(resources.get(), 11, STR_bytes({}));
    EXPECT_EQ(Check_All_STR_resources_format(resources.get()), 0);
    Set_STR_resource(resources.get(), 12, StringListBytes{0, 3, 1, 'a'});            // states 3, holds 1
    Set_STR_resource(resources.get(), 13, StringListBytes{0, 1, 1, 'a', 'x', 'y'});   // bytes after the last string
    Set_STR_resource(resources.get(), 14, StringListBytes{0, 1, 9, 'a'});             // a string past the end
    EXPECT_EQ(Check_All_STR_resources_format(resources.get()), 3);
}

TEST_F(StringListFile, TheItemsOfAListAreWrittenAsTranslationLinesAndTheFileReadsBack)
{
    const auto resources = emptyResources();
    Strings list = {"3", "Pass", "Say \"hi\"", "x1", "y1", "z1", "w1"};
    Set_STR_resource(resources.get(), 400, STR_bytes(list));
    const std::string path = (folder_ / "items.strings").string();
    ASSERT_EQ(Write__Items_To_Translation_File(resources.get(), 400, path), 0);
    std::ifstream written(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
              "KQTranslate(@\"Pass\", @\"\")\nKQTranslate(@\"Say \\\"hi\\\"\", @\"\")\n")
        << "only the English entries before the step";
    EXPECT_EQ(Write__Items_To_Translation_File(resources.get(), 401, path), -1);
    EXPECT_EQ(Write__Items_To_Translation_File(resources.get(), 400, (folder_ / "none" / "x").string()), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u) << "a failed save is told";

    EXPECT_EQ(TRANSLATE_v2__check_file_for_quotes_and_semi_colons(path), 50);
    std::ofstream(folder_ / "short.txt") << "\"a\";";
    EXPECT_EQ(TRANSLATE_v2__check_file_for_quotes_and_semi_colons((folder_ / "short.txt").string()), 4);
    EXPECT_EQ(TRANSLATE_v2__check_file_for_quotes_and_semi_colons((folder_ / "absent").string()), -1);
    EXPECT_EQ(Test_write_STR(resources.get(), 400), static_cast<SInt32>(STR_bytes(list).size()));
}

TEST_F(StringListFile, TheDeveloperFormsRewriteTheChosenFileWholeAndTellFailures)
{
    const std::string path = (folder_ / "lists.plist").string();
    {
        const auto resources = emptyResources();
        Write_Resource_TEXT(resources.get(), 2000, PSTR("kept"));
        Set_STR_resource(resources.get(), 350, STR_bytes(numbered(40)));
        Set_STR_resource(resources.get(), 20, STR_bytes(numbered(3)));
        ASSERT_TRUE(Write_Resource_File(resources.get(), path));
    }
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = path;
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    Developer_Delete_All_Translations_for_Language();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    Developer_Expand_STRs();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    Developer_Check_All_STR_resources_format();
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "every list is well formed";

    const CFRef<CFMutableDictionaryRef> read = Read_Resource_File(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(STR_strings(STR_resource(read.get(), 350))[28], "");
    EXPECT_EQ(STR_strings(STR_resource(read.get(), 350))[27], "s28");
    EXPECT_EQ(Count_Strings_in_STR_Resource(read.get(), 20), 40);
    Str255 text;
    ASSERT_EQ(Read_Resource_TEXT(read.get(), 2000, text), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "kept") << "other resources stay";

    // A file that holds no resources is told, and left as it was.
    std::ofstream(folder_ / "plain.txt") << "plain";
    chosen.path = (folder_ / "plain.txt").string();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    Developer_Expand_STRs();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("holds no resources"), std::string::npos);
    std::ifstream kept(folder_ / "plain.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "plain");

    // A list whose count lies is told.
    {
        const CFRef<CFMutableDictionaryRef> resources = Read_Resource_File(path);
        Set_STR_resource(resources.get(), 21, StringListBytes{0, 5, 1, 'a'});
        ASSERT_TRUE(Write_Resource_File(resources.get(), path));
    }
    chosen.path = path;
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    Developer_Check_All_STR_resources_format();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[1].alert.messageText.find("1 string lists"), std::string::npos);

    // Find and replace through the form: the chosen file gets the replacement.
    const int unexpected = testsupport::scriptedPrompts().unexpectedCount();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    testsupport::scriptedPrompts().queueAnswer(1);
    platform::AccessoryControl find, replace;
    find.text = "s3";
    replace.text = "third";
    testsupport::scriptedPrompts().queueAccessoryValues({find, replace});
    Developer_Find_and_replace_in_STR();
    EXPECT_EQ(STR_strings(STR_resource(Read_Resource_File(path).get(), 20))[2], "third");
    EXPECT_EQ(STR_strings(STR_resource(Read_Resource_File(path).get(), 350))[2], "third");
    EXPECT_EQ(STR_strings(STR_resource(Read_Resource_File(path).get(), 350))[29], "third0") << "each string holding it";
    EXPECT_EQ(STR_strings(STR_resource(Read_Resource_File(path).get(), 350))[3], "s4") << "no other text changes";
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), unexpected);

    // A list written through the form: its number typed, the file chosen in the save panel.
    const struct {
        const char* typed;
        bool written;
    } numbers[] = {{"20", true}, {"2x", false}, {"99", false}, {"", false}};
    for (const auto& n : numbers) {
        const fs::path written = folder_ / "STR_20.strings";
        fs::remove(written);
        const std::size_t told = testsupport::scriptedPrompts().shown().size();
        testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
        testsupport::scriptedPrompts().queueAnswer(0);
        platform::AccessoryControl number;
        number.text = n.typed;
        testsupport::scriptedPrompts().queueAccessoryValues({number});
        platform::SavePanelAnswer target;
        target.confirmed = true;
        target.path = written.string();
        if (n.written)
            testsupport::scriptedPrompts().queueSavePanelAnswer(target);
        Developer_Write_Items_To_Translation_File();
        EXPECT_EQ(fs::exists(written), n.written) << n.typed;
        // The form's alert, and for a list the file lacks the reason.
        EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), told + (n.written ? 1 : 2)) << n.typed;
    }
    EXPECT_EQ(testsupport::scriptedPrompts().pendingAnswers(), 0u);

    // Cancelling the panel does nothing.
    Developer_Expand_STRs();
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 3u + 1 + 3 * 2);
}

TEST(StringLists, TheTestMessageIsTranslatedWithTheFileNameInIt)
{
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(Test_translations(), "The file 'Test.mov' does not look like a movie.");
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "The file 'Test.mov' does not look like a movie.");
}

// The developer row writes one of the program's pictures into a new test file, or beside the other
// resources of a resource file; a file that is not a resource file is told and left as it was.
TEST_F(StringListFile, APictureResourceIsWrittenBesideTheOtherResourcesAndReadsBackAtItsSize)
{
    PicHandle picture = GetPicture_(kTestPicture);
    ASSERT_NE(picture, nullptr);
    const std::string fresh = (folder_ / "Picture test").string();
    platform::SavePanelAnswer saved;
    saved.confirmed = true;
    saved.path = fresh;
    testsupport::scriptedPrompts().queueSavePanelAnswer(saved);
    Developer_Test_write_PIC_resource();
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    CFRef<CFMutableDictionaryRef> read = Read_Resource_File(fresh);
    ASSERT_TRUE(read);
    PicHandle back = PICT_resource(read.get(), kTestPictureResource);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->picFrame.right - back->picFrame.left, picture->picFrame.right - picture->picFrame.left);
    EXPECT_EQ(back->picFrame.bottom - back->picFrame.top, picture->picFrame.bottom - picture->picFrame.top);
    EXPECT_EQ(BytesOfPicture(back), BytesOfPicture(picture));
    KillPicture(back);
    EXPECT_EQ(PICT_resource(read.get(), 129), nullptr);

    const std::string lists = (folder_ / "lists.plist").string();
    {
        const auto resources = emptyResources();
        Set_STR_resource(resources.get(), 350, STR_bytes(numbered(3)));
        ASSERT_TRUE(Write_Resource_File(resources.get(), lists));
    }
    ASSERT_EQ(Test_write_PIC_resource(lists, picture, 200), 0);
    read = Read_Resource_File(lists);
    ASSERT_TRUE(read);
    EXPECT_EQ(Count_Strings_in_STR_Resource(read.get(), 350), 3) << "the string lists stay";
    back = PICT_resource(read.get(), 200);
    EXPECT_NE(back, nullptr);
    KillPicture(back);
    EXPECT_EQ(Test_write_PIC_resource(lists, nullptr, 201), -1);

    std::ofstream(folder_ / "plain.txt") << "plain";
    saved.path = (folder_ / "plain.txt").string();
    testsupport::scriptedPrompts().queueSavePanelAnswer(saved);
    Developer_Test_write_PIC_resource();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("could not be written"), std::string::npos);
    std::ifstream plain(folder_ / "plain.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "plain");
}
