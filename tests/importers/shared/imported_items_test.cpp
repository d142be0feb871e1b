// The imported items list: routing to timeline windows, rows, duplicates, colours, labels and the
// tidy-up after an import.
#include "importers/import_timelines_fixture.h"

#include "importers/shared/imported_items.h"

#include "core/cocoa_extensions.h"
#include "model/timeline/timeline_change.h"
#include "platform/appkit/services/notification_center.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct ImportRecord {
    const char* row;
    double start;
    double end;
    SInt32 timeline = 0;
    SInt32 colour = 0;
    std::vector<const char*> labels = {};
};

std::unique_ptr<generic_IMPORT_class> importListOf(const std::vector<ImportRecord>& records, SInt32 extraRoom = 0)
{
    auto list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(records.size()) + extraRoom);
    for (std::size_t i = 0; i < records.size(); ++i) {
        generic_import_item_class* item = list->Item(static_cast<SInt32>(i));
        const auto name = CFRef<CFStringRef>::adopt(records[i].row ? CFStringCreateWithUTF8(records[i].row) : nullptr);
        item->Set_Row_Name(name.get());
        item->start_time = records[i].start;
        item->end_time = records[i].end;
        item->timeline_number = records[i].timeline;
        item->colour_code = records[i].colour;
        for (const char* label : records[i].labels)
            item->Add_Label(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(label)).get());
    }
    return list;
}

bool sameImportColour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

using ImportedItems = ImportTimelinesTest;

TEST_F(ImportedItems, RecordsReachTheTimelineWindowOfTheirNumber)
{
    Time_Line__* back = makeTimeline();
    Time_Line__* front = makeTimeline();
    importListOf({{"zero", 1, 2, 0}, {"one", 1, 2, 1}, {"minus", 1, 2, -5}, {"two", 1, 2, 2}, {"three", 1, 2, 3}})
        ->Add_Instances_to_Timelines();
    for (const char* name : {"zero", "one", "minus"}) {
        EXPECT_EQ(times(*front, name).size(), 1u) << name;
        EXPECT_EQ(row(*back, name), 0) << name;
    }
    EXPECT_EQ(times(*back, "two").size(), 1u);
    EXPECT_EQ(row(*front, "two"), 0);
    EXPECT_EQ(row(*front, "three") + row(*back, "three"), 0);
}

TEST_F(ImportedItems, RowsTimesAndDuplicates)
{
    Time_Line__* timeline = makeTimeline();
    const std::vector<ImportRecord> records = {
        {"empty", 5, 5},                  // the row is made, no instance
        {"swapped", 9, 4},                // reversed times are swapped
        {"kept", 10, 20},
        {"kept", 10.000005, 19.999995},   // within 0.00001 s: a duplicate
        {"apart", 30.00002, 40.00002},
        {"across", 50.999996, 52},        // duplicates found across a whole second
        {"across", 51.000004, 52.000004},
        {"across", -0.000004, 3},
        {"across", 0.000004, 3.000004},
        {"chain", 10, 20},
        {"chain", 10.000008, 20.000008},   // a duplicate of the first
        {"chain", 10.000016, 20.000016},   // no duplicate of the first, and the second was not added
        {"first kept", 5.000008, 9},
        {"first kept", 5, 9},              // the earlier record wins, though it starts later
        {"too short", 10, 10.0000005},     // refused, so the next is no duplicate of it
        {"too short", 10.000002, 10.000004},
        {nullptr, 1, 2},                  // no row name: nothing
    };
    importListOf(records)->Add_Instances_to_Timelines();
    EXPECT_NE(row(*timeline, "empty"), 0);
    EXPECT_TRUE(times(*timeline, "empty").empty());
    ASSERT_EQ(times(*timeline, "swapped").size(), 1u);
    EXPECT_DOUBLE_EQ(times(*timeline, "swapped")[0].first, 4);
    EXPECT_EQ(times(*timeline, "kept").size(), 1u);
    EXPECT_EQ(times(*timeline, "across").size(), 2u);
    EXPECT_EQ(times(*timeline, "chain").size(), 2u);
    EXPECT_EQ(times(*timeline, "first kept"), (std::vector<std::pair<double, double>>{{5.000008, 9}}));
    ASSERT_EQ(times(*timeline, "too short").size(), 1u);
    EXPECT_DOUBLE_EQ(times(*timeline, "too short")[0].first, 10.000002);
    EXPECT_EQ(timeline->Number_Code_Rows(), 8);

    importListOf(records)->Add_Instances_to_Timelines();   // a second import adds nothing
    EXPECT_EQ(times(*timeline, "kept").size(), 1u);
    EXPECT_EQ(times(*timeline, "swapped").size(), 1u);
    EXPECT_EQ(times(*timeline, "apart").size(), 1u);

    importListOf({{"apart", 30, 40}})->Add_Instances_to_Timelines();   // 0.00002 s apart: no duplicate
    EXPECT_EQ(times(*timeline, "apart").size(), 2u);
}

TEST_F(ImportedItems, OverlappingRecordsAreSplitAtTheirMidpoint)
{
    Time_Line__* timeline = makeTimeline();
    importListOf({{"row", 0, 10}, {"row", 6, 14}})->Add_Instances_to_Timelines();
    const auto found = times(*timeline, "row");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].second, 8, 1e-6);
    EXPECT_NEAR(found[1].first, 8, 1e-6);
    EXPECT_LT(found[0].second, found[1].first);
}

TEST_F(ImportedItems, ColourCodesAndRowColours)
{
    Time_Line__* timeline = makeTimeline();
    g_NHL_IMPORT__Import_Row_Color = {7, 8, 9};
    auto list = importListOf({{"unknown", 1, 2, 0, 5}, {"grey", 1, 2, 0, 1}, {"second set", 1, 2, 0, 201},
                        {"nhl", 1, 2, 0, 11}, {"chosen", 1, 2, 0, 2}});
    NSColor* chosen = NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1);
    list->Item(4)->row_colour = chosen;
    const SInt32 unknown = timeline->Get_or_Add_row_with_Name_cf(CFSTR("unknown"));
    RGBColor before{};
    timeline->Get_Row_Colour_v2(unknown, before);
    list->Add_Instances_to_Timelines();
    g_NHL_IMPORT__Import_Row_Color = {0, 0, 0};

    const auto colourOf = [&](const char* name) {
        RGBColor colour{};
        timeline->Get_Row_Colour_v2(row(*timeline, name), colour);
        return colour;
    };
    EXPECT_TRUE(sameImportColour(colourOf("unknown"), before));
    EXPECT_TRUE(sameImportColour(colourOf("grey"), RGBColor{50000, 50000, 50000}));
    EXPECT_TRUE(sameImportColour(colourOf("second set"), RGBColor{1024, 9766, 23644}));
    EXPECT_TRUE(sameImportColour(colourOf("nhl"), RGBColor{7, 8, 9}));
    EXPECT_TRUE(sameImportColour(colourOf("chosen"), kq_RGBColor(chosen)));
}

TEST_F(ImportedItems, LabelsLoseLineBreaksAndEmptyOnesAreSkipped)
{
    Time_Line__* timeline = makeTimeline();
    importListOf({{"row", 1, 2, 0, 0, {"a\rb\n", "", "\r\n", "second"}}})->Add_Instances_to_Timelines();
    EXPECT_EQ(labels(*timeline, "row"), (std::vector<std::string>{"ab", "second"}));
}

TEST_F(ImportedItems, TheProgressFormAddsEveryRecordAndSplitsOnlyWhenAsked)
{
    Time_Line__* timeline = makeTimeline();
    std::vector<ImportRecord> records;
    for (int i = 0; i < 250; ++i)
        records.push_back({"row", i * 2.0, i * 2.0 + 3, 0, 0, {"x"}});
    records.push_back({"row", 20, 23});   // a duplicate of a record written in an earlier batch
    records.push_back({"row", 0.5, 1});
    importListOf(records)->Add_Instances_to_Timelines_with_progress_bar(0, 0);
    const auto found = times(*timeline, "row");
    ASSERT_EQ(found.size(), 251u);
    EXPECT_DOUBLE_EQ(found[0].second, 3);   // overlaps kept
    EXPECT_DOUBLE_EQ(found.back().first, 0.5) << "rows keep the order of the records";

    Time_Line__* split = makeTimeline();
    records.pop_back();
    importListOf(records)->Add_Instances_to_Timelines_with_progress_bar(0, 1);
    const auto separated = times(*split, "row");
    ASSERT_EQ(separated.size(), 250u);
    EXPECT_NEAR(separated[0].second, 2.5, 1e-6);
    for (std::size_t k = 0; k + 1 < separated.size(); ++k)
        EXPECT_LT(separated[k].second, separated[k + 1].first) << k;
    EXPECT_EQ(labels(*timeline, "row", 250), std::vector<std::string>{"x"});
}

TEST_F(ImportedItems, WritesOutsideTheRoomAreRefusedAndEveryRecordIsReleased)
{
    generic_IMPORT_class list(3);
    EXPECT_EQ(list.Item(-1), nullptr);
    EXPECT_EQ(list.Item(3), nullptr);
    for (SInt32 i = 0; i < 3; ++i) {
        list.Item(i)->Set_Row_Name(CFSTR("name"));
        list.Item(i)->Add_Label(CFSTR("label"));
    }
    list.count = 1;   // the records past count are released by the destructor too (leak check)
    generic_IMPORT_class none(-4);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.Item(0), nullptr);
}

TEST_F(ImportedItems, TheTidyUpSortsRowsAndFitsTheViewOfATimelineWithoutMovie)
{
    Time_Line__* timeline = makeTimeline();
    importListOf({{"b", 0, 10}, {"a", 20, 30}, {"a", 25, 40}})->Add_Instances_to_Timelines();
    EXPECT_EQ(generic_IMPORT_class::Tidy_up_Timeline_after_import(nullptr), -1);
    EXPECT_EQ(generic_IMPORT_class::Tidy_up_Timeline_after_import(timeline->window_ref()), 0);
    EXPECT_EQ(row(*timeline, "a"), 1);
    EXPECT_EQ(row(*timeline, "b"), 2);
    EXPECT_EQ(times(*timeline, "a").size(), 2u);
    EXPECT_NEAR(timeline->Get_Source_Movie_or_Fake_Duration_secs(), 40, 1e-5);

    const SInt32 light = Tidy_up_Timeline_after_import_TL_no_sort(timeline->window_ref(), 0);
    EXPECT_EQ(light, 0);
    EXPECT_EQ(row(*timeline, "a"), 1);
}

TEST_F(ImportedItems, AWalkAnnouncesItsChangesOnceForEachTimelineItReached)
{
    Time_Line__* back = makeTimeline();
    Time_Line__* front = makeTimeline();
    std::map<SInt32, int> notices;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        timelineModifiedNoticeName(), nullptr, [&](const NSNotification& notice) {
            TimelineChange change;
            if (timelineChangeOf(notice, change))
                ++notices[change.timeline];
        });
    importListOf({{"Shots", 1, 2, 1, 0, {"Wide"}}, {"Shots", 5, 6, 1}, {"Passes", 1, 2, 2}, {"Passes", 3, 4, 1}})
        ->Add_Instances_to_Timelines();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(notices[front->window_unique_number()], 1);
    EXPECT_EQ(notices[back->window_unique_number()], 1);
    EXPECT_EQ(front->is_importing_xml(), 0) << "the reader state ends with the walk";
    EXPECT_EQ(labels(*front, "Shots"), (std::vector<std::string>{"Wide"}));
}
