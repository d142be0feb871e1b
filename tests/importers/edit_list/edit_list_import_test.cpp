// The edit list reader: lines of the exported columns into a timeline, in the encodings it tries.
#include "importers/import_timelines_fixture.h"

#include "importers/edit_list/edit_list_import.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "importers/shared/imported_items.h"

namespace {

CFRef<CFStringRef> editListText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

constexpr const char* kTitles = "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r";

}  // namespace

using EditListImport = ImportTimelinesTest;

TEST_F(EditListImport, LinesBecomeRowsInstancesAndLabels)
{
    Time_Line__* timeline = makeTimeline();
    const std::string text = std::string(kTitles) +
                             "00:00:01:00\t00:00:04:50\tGoal\t1\t2\tleft\tfoot\t\r\n"   // CR LF pairs
                             "00:00:10:00\t00:00:12:00\tShot\t0\t1\tignored\t\r\n"     // instance 0: row only
                             "00:01:00.5\t00:01:02\tGoal\t2\t0\t\r\n";
    EXPECT_EQ(IMPORT___Edit_List_into_Timline_from_CFString_y703(timeline->window_ref(), editListText(text).get()), 0);
    EXPECT_EQ(times(*timeline, "Goal"), (std::vector<std::pair<double, double>>{{1, 4.5}, {60.5, 62}}));
    EXPECT_EQ(labels(*timeline, "Goal"), (std::vector<std::string>{"left", "foot"}));
    EXPECT_NE(row(*timeline, "Shot"), 0);
    EXPECT_TRUE(times(*timeline, "Shot").empty());
    EXPECT_DOUBLE_EQ(timeline->Get_Source_Movie_or_Fake_Duration_secs(), 62);
    EXPECT_EQ(IMPORT___Edit_List_into_Timline_from_CFString_y703(timeline->window_ref(), nullptr), -1);
    EXPECT_EQ(IMPORT___Edit_List_into_Timline_from_CFString_y703(timeline->window_ref(), CFSTR("")), -2);
}

TEST_F(EditListImport, ALineThatCannotBeReadEndsTheImport)
{
    Time_Line__* timeline = makeTimeline();
    const std::string text = std::string(kTitles) + "00:00:01:00\t00:00:02:00\tA\t1\t0\t\r" +
                             "00:00:03:00\t\t\r" + "00:00:05:00\t00:00:06:00\tB\t1\t0\t\r";
    IMPORT___Edit_List_into_Timline_from_CFString_y703(timeline->window_ref(), editListText(text).get());
    EXPECT_EQ(times(*timeline, "A").size(), 1u);
    EXPECT_EQ(row(*timeline, "B"), 0);
}

TEST_F(EditListImport, FilesAreReadInTheFirstEncodingThatHoldsStartTime)
{
    const auto folder = std::filesystem::temp_directory_path();
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
        std::string wide;
        for (char c : std::string("start time\t\rcaf\xE9")) {
            wide += c;
            wide += '\0';
        }
        return wide;
    }();
    const auto text = [](const std::string& path) { return CFStringToUTF8(EDIT_LIST_File_v2__Read_Text(path).get()); };
    EXPECT_EQ(text(write("utf8.txt", "start time\t\rcaf\xC3\xA9")), "start time\t\rcaf\xC3\xA9");
    EXPECT_EQ(text(write("utf16.txt", utf16)), "start time\t\rcaf\xC3\xA9");
    EXPECT_EQ(text(write("roman.txt", "start time\t\rcaf\x8E")), "start time\t\rcaf\xC3\xA9");
    EXPECT_FALSE(EDIT_LIST_File_v2__Read_Text(write("other.txt", "begin\tend\r")));
    EXPECT_FALSE(EDIT_LIST_File_v2__Read_Text((folder / "missing.txt").string()));
}

TEST_F(EditListImport, AFileThatIsNoEditListTouchesNoWindow)
{
    const auto path = (std::filesystem::temp_directory_path() / "not_an_edit_list.txt").string();
    std::ofstream(path, std::ios::binary) << "begin\tend\r";
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_EQ(Open_and_Import_EDIT_LIST_File_v2(path), 1);
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
}

TEST_F(EditListImport, AListOfMoreRowsThanOneImportAddsIsRefusedWithItsBounds)
{
    // One row of its own per line, without instances.
    const auto rows = [](std::size_t count) {
        std::string text = kTitles;
        for (std::size_t i = 0; i < count; ++i)
            text += "00:00:01:00\t00:00:02:00\tR" + std::to_string(i) + "\t0\t0\t\r";
        return text;
    };
    EXPECT_TRUE(EDIT_LIST__Within_Bounds(editListText(rows(kMaximumImportedRows)).get()));
    const std::string tooMany = rows(kMaximumImportedRows + 1);
    EXPECT_FALSE(EDIT_LIST__Within_Bounds(editListText(tooMany).get()));

    const auto path = (std::filesystem::temp_directory_path() / "edit_list_of_many_rows.txt").string();
    std::ofstream(path, std::ios::binary) << tooMany;
    EXPECT_EQ(Open_and_Import_EDIT_LIST_File_v2(path), 1);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_NE(testsupport::scriptedPrompts().shown().back().alert.messageText.find("10,000 rows"), std::string::npos);
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
    std::filesystem::remove(path);
}
