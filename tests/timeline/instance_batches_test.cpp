// Many instances added to a row in one step: the same rows as adding them one by one, labels as
// XLABEL__Add_CF_Array makes them, one announcement.
#include "timeline_fixture.h"

#include "platform/cf/number.h"
#include "support/timeline_changes.h"
#include "ui/windows/window_registry.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using Times = std::vector<std::pair<double, double>>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Existing instances out of order, then entries with equal starts among themselves and with an
// existing one, reversed times, a too short one and one not finite.
const Times kExisting = {{20, 21}, {5, 6}, {10, 11}};
const Times kEntries = {{10, 12}, {1, 2}, {30, 25}, {10, 13}, {7, 7.0000005}, {kInfinity, 3}, {0, 4}};
const std::vector<bool> kAdded = {true, true, true, true, false, false, true};

class InstanceBatches : public TimelineTest {
protected:
    void fill(SInt32 row, const Times& times)
    {
        for (const auto& [start, end] : times)
            add(row, start, end);
    }

    std::vector<Bulk_Instance> entries(const Times& times)
    {
        std::vector<Bulk_Instance> made;
        for (const auto& [start, end] : times)
            made.push_back({start, end, {}, false});
        return made;
    }

    std::vector<bool> addedFlags(const std::vector<Bulk_Instance>& batch)
    {
        std::vector<bool> flags;
        for (const Bulk_Instance& entry : batch)
            flags.push_back(entry.added);
        return flags;
    }
};

TEST_F(InstanceBatches, RowsEndAsAddingOneByOneWouldLeaveThem)
{
    for (const bool sorted : {true, false}) {
        Time_Line__ one_by_one;
        one_by_one.Add_Row();
        timeline.Add_Row();
        const SInt32 row = timeline.Number_Code_Rows();
        fill(row, kExisting);
        for (const auto& [start, end] : kExisting)
            one_by_one.Add_Instance(1, start, end, 0, 0);
        for (const auto& [start, end] : kEntries)
            one_by_one.Add_Instance(1, start, end, 0, 0);
        if (sorted)
            one_by_one.Sort_Row_Instances_by_start_time(1);

        std::vector<Bulk_Instance> batch = entries(kEntries);
        const auto labels = timeline.Label_Batch(1, 14);
        EXPECT_EQ(timeline.Add_Instances(row, batch, sorted, labels), 5) << sorted;
        EXPECT_EQ(addedFlags(batch), kAdded) << sorted;
        Times expected;
        for (SInt32 n = 1; n <= one_by_one.Get_Number_Of_Instances_In_row_Abs(1); ++n) {
            const instance_STRUCT& r = *one_by_one.Get_instance_struct_Handle(1, n);
            expected.emplace_back(r.start_time, r.end_time);
        }
        EXPECT_EQ(visibleTimes(row), expected) << sorted;
        const instance_STRUCT& made = record(row, timeline.Get_Number_Of_Instances_In_row_Abs(row));
        EXPECT_EQ(made.undo_end_time, made.end_time) << "not undoable";
    }
}

// The records keep their place numbers true where the new ones come between them: the index of ids
// finds the old instances where they went.
TEST_F(InstanceBatches, InstancesMovedByNewOnesAreFoundByTheirIds)
{
    rows(1);
    fill(1, {{5, 6}, {20, 21}});
    timeline.Set_Instance_Unique_ID(1, 1, PSTR("early"));
    timeline.Set_Instance_Unique_ID(1, 2, PSTR("late"));
    std::vector<Bulk_Instance> batch = entries({{30, 31}, {1, 2}, {10, 11}});
    timeline.Add_Instances(1, batch, true, timeline.Label_Batch(1, 14));
    for (const auto& [id, slot] : {std::pair{PSTR("early"), 2}, std::pair{PSTR("late"), 4}}) {
        SInt32 row = 0;
        SInt32 instance = 0;
        timeline.Find_Instance_with_Unique_ID(id, row, instance);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(instance, slot);
    }
}

TEST_F(InstanceBatches, LabelsAreMadeAsTheSingleAdderMakesThem)
{
    rows(1);
    add(1, 0, 1);
    const auto shot = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Shot"));
    const void* one[] = {shot.get()};
    const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, one, 1, &kCFTypeArrayCallBacks));
    timeline.XLABEL__Add_CF_Array(1, 1, nullptr, 1, 14, 0, path.get());

    const SInt32 seven = 7;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven));
    const auto texts = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* text : {"Shot", "a\rb\n", "", "\r\n", "Shot"})
        CFArrayAppendValue(texts.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    CFArrayAppendValue(texts.get(), number.get());
    auto batchLabels = timeline.Label_Batch(1, 14);
    std::vector<const timeline::LabelBatch::Texts*> resolved;
    batchLabels.resolve(texts.get(), resolved);
    std::vector<Bulk_Instance> batch = {{2, 3, resolved, false}, {4, 5, {}, false}};
    timeline.Add_Instances(1, batch, true, batchLabels);

    EXPECT_EQ(labels(1, 2), (std::vector<std::string>{"Shot", "ab", "Shot"}));
    EXPECT_TRUE(record(1, 3).labels.empty());
    const xLabels_class__& single = *record(1, 1).labels[0];
    for (const auto& made : record(1, 2).labels) {
        EXPECT_EQ(made->label_type, 1);
        EXPECT_EQ(made->label_code, 14);
        EXPECT_EQ(made->undo_state, 0);
        EXPECT_EQ(CFStringToUTF8(made->c_label_cfMut.get()), timeline::labelByteText(*made));
    }
    EXPECT_EQ(record(1, 2).labels[0]->c_LABELS_mut_array.get(), single.c_LABELS_mut_array.get()) << "pooled once";
    EXPECT_EQ(record(1, 2).labels[0]->c_label_cfMut.get(), single.c_label_cfMut.get());
}

TEST_F(InstanceBatches, OneAnnouncementForTheBatch)
{
    NSWindow* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    timeline.set_ns_window(window);
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    rows(2);
    testsupport::TimelineChanges announced;
    std::vector<Bulk_Instance> batch = entries(kEntries);
    timeline.Add_Instances(2, batch, true, timeline.Label_Batch(1, 14));
    ASSERT_EQ(announced.seen.size(), 1u);
    EXPECT_EQ(announced.seen[0].kinds, kTimelineChangeInstances);
    EXPECT_EQ(announced.seen[0].rows, std::vector<SInt32>{2});

    announced.seen.clear();
    EXPECT_EQ(timeline.Add_Instances(3, batch, true, timeline.Label_Batch(1, 14)), 0);
    EXPECT_EQ(addedFlags(batch), std::vector<bool>(kEntries.size(), false));
    EXPECT_TRUE(announced.seen.empty());
}

}  // namespace
