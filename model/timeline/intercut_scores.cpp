// Scores and events of an intercut: distinct start times, FAKE scores standing in for missing
// ones, and the counts over visible instances that place them.
#include "intercut_scores.h"

#include "time_line.h"


#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kScoreRow = 1;
constexpr double kNoLaterStart = 360'000'055.0;
constexpr double kEqualStartShift = 2e-8;
constexpr double kFakeAfterEvent = 1e-8;
constexpr double kFakeScoreDuration = 0.1;
constexpr double kFirstFakeStart = -0.001;
constexpr double kFirstFakeEnd = 0.099;
constexpr SInt32 kMostChanges = 1000;

// The slots (from 1) of the row's visible instances, in slot order.
std::vector<SInt32> visibleSlots(const Time_Line__& timeline, SInt32 row)
{
    std::vector<SInt32> slots;
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n)
        if (record->instance(n)->is_visible())
            slots.push_back(n);
    return slots;
}

double startOf(const Time_Line__& timeline, SInt32 row, SInt32 slot)
{
    return timeline.Get_instance_struct_Handle(row, slot)->start_time;
}

// Moves one start that another row shares: true when one was moved.
bool moveOneSharedStart(Time_Line__& timeline)
{
    const SInt32 rows = timeline.Number_Code_Rows();
    for (SInt32 row = 1; row <= rows; ++row)
        for (const SInt32 slot : visibleSlots(timeline, row)) {
            const instance_STRUCT& examined = *timeline.Get_instance_struct_Handle(row, slot);
            for (SInt32 other = 1; other <= rows; ++other) {
                if (other == row)
                    continue;
                for (const SInt32 otherSlot : visibleSlots(timeline, other))
                    if (startOf(timeline, other, otherSlot) == examined.start_time) {
                        timeline.Set_Instance_Times(row, slot, examined.start_time + kEqualStartShift, examined.end_time,
                                                    1);
                        return true;
                    }
            }
        }
    return false;
}

// The events (rows 2 on) starting strictly between a and b.
SInt32 eventsBetween(const Time_Line__& timeline, double a, double b)
{
    SInt32 count = 0;
    for (SInt32 row = kScoreRow + 1; row <= timeline.Number_Code_Rows(); ++row)
        count += Count_Instances_Starting_between(timeline, row, a, b);
    return count;
}

// Inserts a FAKE score after the first event of the first score followed by two or more: true
// when one was inserted.
bool insertOneMissingScore(Time_Line__& timeline)
{
    const std::vector<SInt32> scores = visibleSlots(timeline, kScoreRow);
    for (std::size_t j = 0; j < scores.size(); ++j) {
        const double start = startOf(timeline, kScoreRow, scores[j]);
        const double next = j + 1 < scores.size() ? startOf(timeline, kScoreRow, scores[j + 1]) : kNoLaterStart;
        if (eventsBetween(timeline, start, next) > 1) {
            // The events counted lie in the rows searched: a later start is always found.
            TimelineEditProblem problem;
            Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(
                timeline, kScoreRow, start, kScoreRow + 1, timeline.Number_Code_Rows(), kFakeScoreDuration, problem);
            timeline.Sort_Row_Instances_by_start_time(kScoreRow);
            return true;
        }
    }
    return false;
}

// The row whose first visible instance starts earliest, the lower row on a tie; 0 when none has one.
SInt32 rowStartingFirst(const Time_Line__& timeline)
{
    SInt32 found = 0;
    double earliest = std::numeric_limits<double>::infinity();
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const std::vector<SInt32> slots = visibleSlots(timeline, row);
        if (!slots.empty() && startOf(timeline, row, slots.front()) < earliest) {
            earliest = startOf(timeline, row, slots.front());
            found = row;
        }
    }
    return found;
}

SInt32 addFakeInstance(Time_Line__& timeline, SInt32 row, double start, double end)
{
    const SInt32 added = timeline.Add_Instance(row, start, end, 0, 0);
    if (instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, added))
        record->fake = 1;
    return added;
}

bool rowInRange(const Time_Line__& timeline, SInt32 row)
{
    return row >= 1 && row <= timeline.Number_Code_Rows();
}

}  // namespace

SInt32 doTimesOverlap(double a, double b, double c, double d)
{
    const auto [first, last] = std::minmax(a, b);
    const auto [otherFirst, otherLast] = std::minmax(c, d);
    return first <= otherLast && otherFirst <= last ? 1 : 0;
}

SInt32 Make_sure_no_instances_have_the_same_start_time(Time_Line__& timeline)
{
    for (SInt32 changes = 0; moveOneSharedStart(timeline);)
        if (++changes >= kMostChanges)
            return -1;
    return 0;
}

SInt32 Insert_FAKE_Instances_for_missing_Scores_Into_Timeline(Time_Line__& timeline)
{
    if (timeline.Number_Code_Rows() == 0)
        return -1;
    for (SInt32 round = 0; round < kMostChanges && timeline.Get_Number_of_VISIBLE_Instances_In_row(kScoreRow) > 0; ++round)
        if (!insertOneMissingScore(timeline))
            break;
    const SInt32 first = rowStartingFirst(timeline);
    if (first != 0 && first != kScoreRow) {
        addFakeInstance(timeline, kScoreRow, kFirstFakeStart, kFirstFakeEnd);
        timeline.Sort_Row_Instances_by_start_time(kScoreRow);
    }
    return 0;
}

SInt32 Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(Time_Line__& timeline, SInt32 row,
                                                                             double time, SInt32 first, SInt32 last,
                                                                             double duration,
                                                                             TimelineEditProblem& problem)
{
    problem = TimelineEditProblem::none;
    if (!rowInRange(timeline, row) || !rowInRange(timeline, first) || !rowInRange(timeline, last))
        return -1;
    double earliest = kNoLaterStart;
    for (SInt32 r = first; r <= last; ++r)
        for (const SInt32 slot : visibleSlots(timeline, r))
            if (const double start = startOf(timeline, r, slot); time < start && start < earliest)
                earliest = start;
    if (earliest == kNoLaterStart) {
        problem = TimelineEditProblem::missingDataNotInserted;
        return -1;
    }
    const double start = earliest + kFakeAfterEvent;
    addFakeInstance(timeline, row, start, start + duration);
    return 0;
}

SInt32 Remove_FAKE_Instances(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        bool removed = false;
        for (const SInt32 slot : visibleSlots(timeline, row)) {
            instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, slot);
            if (!record.fake)
                continue;
            record.fake = 0;
            timeline.Delete_Instance(row, slot, 1);
            removed = true;
        }
        if (removed)
            timeline.Sort_Row_Instances_by_start_time(row);
    }
    return 0;
}

SInt32 Is_this_a_FAKE_Instance(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    const std::vector<SInt32> slots = visibleSlots(timeline, row);
    if (instance < 1 || instance > static_cast<SInt32>(slots.size()))
        return 0;
    return timeline.Get_instance_struct_Handle(row, slots[static_cast<std::size_t>(instance - 1)])->fake;
}

SInt32 Count_FAKE_Instances(const Time_Line__& timeline)
{
    SInt32 count = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (const SInt32 slot : visibleSlots(timeline, row))
            count += timeline.Get_instance_struct_Handle(row, slot)->fake != 0;
    return count;
}

SInt32 Count_Instances_Starting_between(const Time_Line__& timeline, SInt32 row, double a, double b)
{
    const std::vector<SInt32> slots = visibleSlots(timeline, row);
    return static_cast<SInt32>(std::ranges::count_if(slots, [&](SInt32 slot) {
        const double start = startOf(timeline, row, slot);
        return a < start && start < b;
    }));
}

SInt32 Get_instance_that_starts_just_before_this_time(const Time_Line__& timeline, SInt32 row, double time)
{
    SInt32 count = 0;
    for (const SInt32 slot : visibleSlots(timeline, row)) {
        if (!(startOf(timeline, row, slot) < time))
            break;
        ++count;
    }
    return count;
}
