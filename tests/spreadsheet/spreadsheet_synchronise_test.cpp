// Writing the selected rows of a sheet back into their timeline: matching by ID or by name and
// times, fitting between neighbours, labels, flags and notes, one undo step and one notice.
#include "spreadsheet/movie_reference.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_registry.h"

#include <vector>

namespace {

enum : SInt32 { kReference = 1, kCode, kResult, kFlag, kNote };
// The closing sort of the timeline spreads instances that nearly touch to 4e-7 s apart.
constexpr double kSpread = 2e-7;

class SynchroniseTest : public SheetTest {
protected:
    SynchroniseTest()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window_, 6, &timeline_, 6);
        timeline_.set_ns_window(window_);
        timeline_.set_window_ref(window_->windowRef_());
        timeline_.Add_Row();
        timeline_.Add_Row();
        timeline_.Set_Row_Name_cf(1, CFSTR("Shot"), 1);
        timeline_.Set_Row_Name_cf(2, CFSTR("Pass"), 1);
        notices_ = NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr,
                                                                       [this](const NSNotification&) { ++noticed_; });
    }
    ~SynchroniseTest() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(notices_);
        DisposeWindow(window_->windowRef_());
    }

    // A sheet with a time reference, code, group "Result", flag and note column; one row per
    // reference (start, end, code), linked to the timeline and selected.
    SPREAD_SHEET_class__& sheet(const std::vector<std::tuple<double, double, const char*>>& rows)
    {
        SPREAD_SHEET_class__& s = make(KQSpreadsheetType_Statistical, 5, static_cast<SInt32>(rows.size()));
        const SInt32 types[] = {kColumnTimeReference, kColumnCode, kColumnGroup, kColumnInstanceFlag, kColumnTranscription};
        for (SInt32 c = 1; c <= 5; ++c)
            s.Set_Column_Type(c, types[c - 1]);
        s.Set_Column_Title(kResult, text("Result").get());
        for (SInt32 r = 1; r <= static_cast<SInt32>(rows.size()); ++r) {
            const auto& [start, end, code] = rows[static_cast<std::size_t>(r - 1)];
            SPREADSHEET_CELL_class__* cell = s.Get_CELL_Ptr(kReference, r);
            cell->c_Movie_Reference = 1;
            cell->editDetails().c_Movie_Start = start;
            cell->editDetails().c_Movie_End = end;
            cell->editDetails().c_Linked_Timeline_ID = SPREADSHEET__Unique_ID_for_Timeline_Window(timeline_.window_ref());
            cell->editDetails().c_Linked_Timeline_Name = "match.tl";
            s.Set_Cell_To_CFString(kCode, r, text(code).get());
            s.Select_Row(r, true);
        }
        return s;
    }
    const instance_STRUCT& at(SInt32 row, SInt32 instance) { return *timeline_.Get_instance_struct_Handle(row, instance); }
    std::vector<std::vector<std::string>> visibleLabels(SInt32 row, SInt32 instance)
    {
        std::vector<std::vector<std::string>> paths;
        for (const auto& label : at(row, instance).labels) {
            if (!label->visible)
                continue;
            std::vector<std::string> path;
            for (CFIndex i = 0; i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                path.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))));
            paths.push_back(path);
        }
        return paths;
    }
    SInt32 instances(SInt32 row) { return timeline_.Get_Handle_to_row_struct(row)->c_nu_instances(); }

    NSWindow* window_ = nullptr;
    Time_Line__ timeline_;
    NSNotificationCenter::Token notices_ = 0;
    int noticed_ = 0;
};

TEST_F(SynchroniseTest, ARowMatchedByNameAndTimesTakesTimesLabelsAndNoteAsOneUndoStep)
{
    timeline_.Add_Instance(1, 10, 12, 0, 0);
    SPREAD_SHEET_class__& s = sheet({{10.05, 11.95, "Shot"}});
    s.Set_Cell_To_CFString(kResult, 1, text("Goal\nSaved").get());
    s.Set_Cell_To_CFString(kFlag, 1, text("Review").get());
    s.Set_Cell_To_CFString(kNote, 1, text("fast break").get());
    noticed_ = 0;

    EXPECT_EQ(s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet(), 0);
    ASSERT_EQ(instances(1), 1);
    EXPECT_NEAR(at(1, 1).start_time, 10.05, 1e-9);
    EXPECT_NEAR(at(1, 1).end_time, 11.95, 1e-9);
    EXPECT_GE(s.Get_CELL_Ptr(kReference, 1)->details().c_Linked_Instance_ID.size(), 11u);
    EXPECT_EQ(visibleLabels(1, 1),
              (std::vector<std::vector<std::string>>{{"Goal", "Result"}, {"Saved", "Result"}, {"<flag>Review"}}));
    EXPECT_EQ(CFStringToUTF8(at(1, 1).free_text.get()), "fast break");
    EXPECT_EQ(noticed_, 1);
    EXPECT_EQ(s.c_Dirty, 1);
    EXPECT_EQ(s.Get_CELL_Ptr(kReference, 1)->c_Error_Flag, 0);

    // Found again by its ID after its times moved; the old labels are replaced.
    s.Get_CELL_Ptr(kReference, 1)->editDetails().c_Movie_Start = 3;
    s.Set_Cell_To_CFString(kResult, 1, text("Wide").get());
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    ASSERT_EQ(instances(1), 1);
    EXPECT_NEAR(at(1, 1).start_time, 3, 1e-9);
    EXPECT_EQ(visibleLabels(1, 1), (std::vector<std::vector<std::string>>{{"Wide", "Result"}, {"<flag>Review"}}));

    // One undo brings the timeline back as it was before the second write-back.
    EXPECT_EQ(timeline_.UNDO_or_REDO__from_dictionary_Item(0), 0);
    EXPECT_NEAR(at(1, 1).start_time, 10.05, 1e-9);
}

TEST_F(SynchroniseTest, TimesTooFarApartMakeANewInstanceFittedIntoTheFreeSpace)
{
    timeline_.Add_Instance(1, 10, 12, 0, 0);
    timeline_.Add_Instance(1, 20, 25, 0, 0);
    SPREAD_SHEET_class__& s = sheet({{10.2, 12.2, "Shot"}, {13, 21, "Shot"}});
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    ASSERT_EQ(instances(1), 4);
    // 10.2..12.2 centres after the first instance's mean: it starts after that one's end.
    EXPECT_NEAR(at(1, 2).start_time, 12 + 1e-7, kSpread);
    EXPECT_NEAR(at(1, 2).end_time, 12.2, 1e-9);
    EXPECT_EQ(s.Get_CELL_Ptr(kReference, 1)->c_Error_Flag, 1);
    EXPECT_NEAR(at(1, 3).start_time, 13, 1e-9);
    EXPECT_NEAR(at(1, 3).end_time, 20 - 1e-7, kSpread);
    EXPECT_EQ(s.Get_CELL_Ptr(kReference, 2)->c_Error_Flag, 1);
    EXPECT_TRUE(s.Get_CELL_Ptr(kReference, 2)->c_Selected);
}

TEST_F(SynchroniseTest, AMovedInstanceStaysBetweenItsNeighboursAndIsFlagged)
{
    timeline_.Add_Instance(1, 10, 12, 0, 0);
    timeline_.Add_Instance(1, 20, 25, 0, 0);
    timeline_.Add_Instance(1, 30, 35, 0, 0);
    SPREAD_SHEET_class__& s = sheet({{20, 25, "Shot"}, {30, 35, "Shot"}});
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    s.Get_CELL_Ptr(kReference, 1)->editDetails().c_Movie_Start = 11;   // before its predecessor's end
    s.Get_CELL_Ptr(kReference, 1)->editDetails().c_Movie_End = 31;     // past its successor's start
    s.Get_CELL_Ptr(kReference, 2)->editDetails().c_Movie_End = 99;     // the last is never cut
    s.Deselect_All_Cells();
    s.Select_Row(1, false);
    s.Select_Row(2, true);
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    EXPECT_NEAR(at(1, 2).start_time, 12 + 1e-7, kSpread);
    EXPECT_NEAR(at(1, 2).end_time, 30 - 1e-7, kSpread);
    EXPECT_NEAR(at(1, 3).end_time, 99, 1e-9);
    EXPECT_EQ(s.Get_CELL_Ptr(kReference, 1)->c_Error_Flag, 1);
    EXPECT_EQ(s.Get_CELL_Ptr(kReference, 2)->c_Error_Flag, 0);
}

TEST_F(SynchroniseTest, AChangedCodeMovesTheInstanceToTheRowOfTheNewName)
{
    timeline_.Add_Instance(1, 10, 12, 0, 0);
    SPREAD_SHEET_class__& s = sheet({{10, 12, "Shot"}});
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    const std::string first = s.Get_CELL_Ptr(kReference, 1)->details().c_Linked_Instance_ID;
    s.Set_Cell_To_CFString(kCode, 1, text("Cross").get());
    s.Set_Cell_To_CFString(kNote, 1, text("").get());
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    EXPECT_FALSE(at(1, 1).is_visible());
    ASSERT_EQ(timeline_.Number_Code_Rows(), 3);
    const auto name = CFRef<CFStringRef>::adopt(timeline_.Get_Row_Name_cfStr(3));
    EXPECT_EQ(CFStringToUTF8(name.get()), "Cross");
    ASSERT_EQ(instances(3), 1);
    EXPECT_NEAR(at(3, 1).start_time, 10, 1e-9);
    EXPECT_NE(s.Get_CELL_Ptr(kReference, 1)->details().c_Linked_Instance_ID, first);
}

TEST_F(SynchroniseTest, NothingChangesWithoutASelectionOrWithAClosedTimeline)
{
    timeline_.Add_Instance(1, 10, 12, 0, 0);
    SPREAD_SHEET_class__& s = sheet({{4, 6, "Shot"}, {7, 8, "Shot"}});
    s.Get_CELL_Ptr(kReference, 2)->editDetails().c_Linked_Timeline_ID = "closed-timeline-id-000";
    s.Set_Column_Title(kReference, text("Time").get());
    noticed_ = 0;
    EXPECT_EQ(s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet(), -1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "Could not find timeline 'match.tl' for row 2 in  'Time'.  Synchronization has not occurred for any cells.");
    EXPECT_EQ(instances(1), 1);
    EXPECT_EQ(noticed_, 0);

    s.Deselect_All_Cells();
    EXPECT_EQ(s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet(), 0);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Please select at least one row.");

    // A row in the first stage of deletion is not written back.
    s.Get_CELL_Ptr(kReference, 2)->editDetails().c_Linked_Timeline_ID = s.Get_CELL_Ptr(kReference, 1)->details().c_Linked_Timeline_ID;
    s.Select_Row(1, false);
    for (SInt32 c = 1; c <= 5; ++c)
        s.Get_CELL_Ptr(c, 1)->c_Height = 0;
    s.SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    EXPECT_EQ(instances(1), 1);
}

}  // namespace
