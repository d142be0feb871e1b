// The snapshot of a timeline's rows and instances as plain objects.
#include "timeline/documents/timeline_data.h"

#include "tests/timeline/shown_timeline_fixture.h"

#include "core/files/dictionary_files.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TimelineData : public ShownTimelineTest {};

TEST_F(TimelineData, EveryRecordIsCopiedDeletedOnesIncludedAndTheCopyStandsAlone)
{
    timeline_->Set_Row_Name_cf(1, CFSTR("Shots"), 1);
    for (double start : {1.0, 5.0, 9.0})
        timeline_->Add_Instance(1, start, start + 1, 0, 0);
    timeline_->Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("far post")));
    timeline_->Delete_Instance(1, 2, 0);

    const auto data = TIMELINE_DATA__Create_Data_from_Timeline(window_);
    ASSERT_TRUE(data);
    timeline_->Set_Row_Name_cf(1, CFSTR("Renamed"), 1);
    CFStringAppend(timeline_->Get_instance_struct_Handle(1, 1)->free_text.get(), CFSTR(" later"));

    EXPECT_EQ(data->c_nu_Code_Rows, 3);
    ASSERT_EQ(data->array_of_ROWS.size(), 3u);
    const Timeline_Data__ROW& row = *data->array_of_ROWS[0];
    EXPECT_EQ(CFStringToUTF8(row.c_Row_Name_nsMutstr.get()), "Shots");
    ASSERT_EQ(row.c_nu_instances, 3);
    ASSERT_EQ(row.array_of_INSTANCES.size(), 3u);
    EXPECT_EQ(CFStringToUTF8(row.array_of_INSTANCES[0]->c_intance_free_text_nsMutStr.get()), "far post");
    EXPECT_GE(row.array_of_INSTANCES[1]->instance_start_time, 36'000'000);   // deleted
    EXPECT_DOUBLE_EQ(row.array_of_INSTANCES[2]->instance_start_time, 9);
    EXPECT_DOUBLE_EQ(row.array_of_INSTANCES[2]->instance_end_time__2, 10);
    EXPECT_FALSE(row.array_of_INSTANCES[2]->c_intance_free_text_nsMutStr);
}

TEST_F(TimelineData, NoTimelineGivesNoSnapshotAndNoRowsAnEmptyOne)
{
    EXPECT_FALSE(TIMELINE_DATA__Create_Data_from_Timeline(nullptr));
    NSWindow* host = nullptr;
    const WindowRef empty = Create_new_TIMELINE_Window(0, host);
    ASSERT_EQ(Class_TiLi(empty)->Number_Code_Rows(), 0);
    const auto data = TIMELINE_DATA__Create_Data_from_Timeline(empty);
    delete Class_TiLi(empty);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->c_nu_Code_Rows, 0);
    EXPECT_TRUE(data->array_of_ROWS.empty());
}

// The developer commands reach the front timeline: its dictionaries are written to the desktop and
// read back whole, and its undo steps back and forth; without a row 2 nothing is written.
TEST_F(TimelineData, DeveloperCommandsWriteDictionariesAndStepTheUndo)
{
    FSRef desktopRef{};
    ASSERT_EQ(FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kCreateFolder, &desktopRef), noErr);
    const auto desktopURL = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &desktopRef));
    const std::filesystem::path desktop =
        CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(desktopURL.get(), kCFURLPOSIXPathStyle)).get());
    const auto numberIn = [](CFDictionaryRef dictionary, CFStringRef key) {
        SInt32 value = 0;
        const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, key));
        return number && CFNumberGetValue(number, kCFNumberSInt32Type, &value) ? value : -1;
    };
    const auto rowsIn = [](CFDictionaryRef dictionary) {
        const auto rows = static_cast<CFArrayRef>(CFDictionaryGetValue(dictionary, CFSTR("rows")));
        return rows ? CFArrayGetCount(rows) : -1;
    };

    ASSERT_EQ(TIMELINE_DATA__Write_Row_2_Undo_Dictionary_to_Desktop(), 0);
    const auto row = FILE__DICTIONARY__read_path((desktop / "timeline_row_2_undo.plist").string());
    ASSERT_TRUE(row);
    EXPECT_EQ(numberIn(row.get(), CFSTR("undo_row")), 2);
    EXPECT_EQ(rowsIn(row.get()), 1);
    ASSERT_EQ(TIMELINE_DATA__Write_and_Read_Timeline_Dictionary(), 0);
    const auto whole = FILE__DICTIONARY__read_path((desktop / "timeline_dictionary.plist").string());
    ASSERT_TRUE(whole);
    EXPECT_EQ(rowsIn(whole.get()), timeline_->Number_Code_Rows());

    timeline_->Set_Row_Name_cf(1, CFSTR("Before"), 1);
    timeline_->UNDO__Remember_Whole_Timeline(1);
    timeline_->Set_Row_Name_cf(1, CFSTR("After"), 1);
    const auto nameOfRow1 = [this] { return CFStringToUTF8(CFRef<CFStringRef>::adopt(timeline_->Get_Row_Name_cfStr(1)).get()); };
    EXPECT_EQ(TIMELINE_DATA__Undo_or_Redo_Front_Timeline(0), 0);
    EXPECT_EQ(nameOfRow1(), "Before");
    EXPECT_EQ(TIMELINE_DATA__Undo_or_Redo_Front_Timeline(1), 0);
    EXPECT_EQ(nameOfRow1(), "After");

    std::filesystem::remove(desktop / "timeline_row_2_undo.plist");
    while (timeline_->Number_Code_Rows() > 1)
        timeline_->Dispose_Row(timeline_->Number_Code_Rows());
    EXPECT_EQ(TIMELINE_DATA__Write_Row_2_Undo_Dictionary_to_Desktop(), -1);
    EXPECT_FALSE(std::filesystem::exists(desktop / "timeline_row_2_undo.plist"));
    std::filesystem::remove(desktop / "timeline_dictionary.plist");
}

}  // namespace
