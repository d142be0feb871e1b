// Finding instances of a timeline by their times, by a time they cover and by the selection, and
// reading an instance's times, undo times and selection. Read-only; rows and instances from 1, 0
// for none.
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr double kValueLimit = 100'000;
// The selected instance just before or after a time starts more than this from it.
constexpr double kSelectedStartGap = 0.01;

bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

bool meets(double a, double b, double low, double high)
{
    return std::min(a, b) <= high && std::max(a, b) >= low;
}

// The visible instances (selected only, when asked) in row and slot order.
template <typename Visit>
void forEachVisibleInstance(const Time_Line__& timeline, long selected_only, Visit visit)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
            if (record->is_visible() && (!selected_only || record->selected))
                visit(row, slot, *record);
        }
    }
}

// The visible instance (selected only, when asked) whose start fits and is better than any found
// before it; the first found on ties; 0, 0 for none.
template <typename Fits, typename Better>
void bestByStart(const Time_Line__& timeline, long selected_only, Fits fits, Better better, SInt32& row,
                 SInt32& instance)
{
    row = 0;
    instance = 0;
    double best = 0;
    forEachVisibleInstance(timeline, selected_only, [&](SInt32 r, SInt32 slot, const instance_STRUCT& record) {
        if (fits(record.start_time) && (instance == 0 || better(record.start_time, best))) {
            best = record.start_time;
            row = r;
            instance = slot;
        }
    });
}

// bestByStart over the selected instances, where a best start of exactly 0 counts as none found
// yet: a later instance that fits replaces it, also one starting at 0.
template <class Fits, class Better>
void bestSelectedByStart(const Time_Line__& timeline, Fits fits, Better better, SInt32& row, SInt32& instance)
{
    row = 0;
    instance = 0;
    double best = 0;
    forEachVisibleInstance(timeline, 1, [&](SInt32 r, SInt32 slot, const instance_STRUCT& record) {
        if (fits(record.start_time) && (best == 0 || better(record.start_time, best))) {
            best = record.start_time;
            row = r;
            instance = slot;
        }
    });
}

bool earlier(double a, double b)
{
    return a < b;
}

bool later(double a, double b)
{
    return a > b;
}

}  // namespace

// ---- One row ----

SInt32 Time_Line__::Find_Instance_with_times(SInt32 row, double start, double end, double tolerance) const
{
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        if (within(record->start_time, start - tolerance, start + tolerance) &&
            within(record->end_time, end - tolerance, end + tolerance))
            return slot;
    }
    return 0;
}

SInt32 Time_Line__::Is_There_an_Instance_with_these_start_and_end_Times(SInt32 row, double a, double b,
                                                                        double tolerance,
                                                                        UInt8 use_creation_times) const
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        if (record->end_time >= kInstanceDeletedTime)
            continue;
        const double start = use_creation_times ? record->requested_start_time : record->start_time;
        const double end = use_creation_times ? record->requested_end_time : record->end_time;
        if (start > low - tolerance && start < low + tolerance && end > high - tolerance && end < high + tolerance)
            return slot;
    }
    return 0;
}

SInt32 Time_Line__::DoesInstanceOverlapExistingInstanceNotFromXMLSource(SInt32 row, double a, double b,
                                                                        CFStringRef xml_source) const
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        if (!meets(record->start_time, record->end_time, low, high) &&
            !meets(record->requested_start_time, record->requested_end_time, low, high) &&
            !meets(record->undo_start_time, record->undo_end_time, low, high))
            continue;
        if (record->manually_edited & 0xff)
            return 1;
        if (xml_source && record->xml_source_path && CFEqual(record->xml_source_path.get(), xml_source))
            return 0;
        return slot;
    }
    return 0;
}

SInt32 Time_Line__::Get_Instance_surrounding_these_times(SInt32 row, double a, double b) const
{
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        if (record->start_time <= a && record->end_time >= b)
            return slot;
    }
    return 0;
}

SInt32 Time_Line__::Get_Instances_with_MEANS_that_bound_time(SInt32 row, double t, SInt32& before,
                                                            SInt32& after) const
{
    before = -1;
    after = -1;
    if (row < 1 || row > Number_Code_Rows())
        return 0;
    // The visible instances in start order: a row that has just had an instance appended is not
    // sorted yet, and its slot order would bound the time by the wrong neighbours.
    std::vector<std::pair<double, SInt32>> means;   // midpoint, slot
    std::vector<const instance_STRUCT*> visible;
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot)
        if (const instance_STRUCT* record = Get_instance_struct_Handle(row, slot); record->is_visible())
            visible.push_back(record);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const instance_STRUCT* a, const instance_STRUCT* b) { return a->start_time < b->start_time; });
    for (const instance_STRUCT* record : visible)
        means.emplace_back((record->start_time + record->end_time) * 0.5, record->slot_);
    if (means.empty())
        return 0;
    if (t < means.front().first) {
        after = means.front().second;
    } else if (t >= means.back().first) {
        before = means.back().second;
    } else {
        for (std::size_t k = 0; k + 1 < means.size(); ++k) {
            if (means[k].first <= t && t <= means[k + 1].first) {
                before = means[k].second;
                after = means[k + 1].second;
                break;
            }
        }
    }
    return 0;
}

SInt32 Time_Line__::Get_First_NON_VISIBLE_Instance(SInt32 row) const
{
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot)
        if (Get_instance_struct_Handle(row, slot)->is_deleted())
            return slot;
    return 0;
}

// ---- All rows ----

SInt32 Time_Line__::INSTANCE_GAP__Get_Instance_with_longest_end_time_that_overlaps_this_time(
    double t, long selected_only, SInt32& instance, SInt32& row) const
{
    instance = 0;
    row = 0;
    double latest = 0;
    forEachVisibleInstance(*this, selected_only, [&](SInt32 r, SInt32 slot, const instance_STRUCT& record) {
        if (record.start_time <= t && t <= record.end_time && record.end_time > latest) {
            latest = record.end_time;
            instance = slot;
            row = r;
        }
    });
    return 0;
}

SInt32 Time_Line__::INSTANCE_GAP__Get_Next_instance_from_time(double t, long selected_only, SInt32& instance,
                                                            SInt32& row) const
{
    bestByStart(*this, selected_only, [t](double start) { return start > t; }, earlier, row, instance);
    return 0;
}

SInt32 Time_Line__::INSTANCE__Get_First_instance_After_Time(double time, long selected_only, SInt32& instance,
                                                           SInt32& row) const
{
    bestByStart(*this, selected_only, [time](double start) { return start >= time; }, earlier, row, instance);
    return 0;
}

SInt32 Time_Line__::INSTANCE__Get_First_instance_Before_Time(double time, long selected_only, SInt32& instance,
                                                            SInt32& row) const
{
    bestByStart(*this, selected_only, [time](double start) { return start <= time && start > 0; }, later, row,
                instance);
    return 0;
}

SInt32 Time_Line__::Get_Selected_instance_that_starts_just_AFTER_this_time(double t, SInt32& row,
                                                                         SInt32& instance) const
{
    bestSelectedByStart(*this, [t](double start) { return start > t + kSelectedStartGap; }, earlier, row, instance);
    return 0;
}

SInt32 Time_Line__::Get_Selected_instance_that_starts_just_BEFORE_this_time(double t, SInt32& row,
                                                                          SInt32& instance) const
{
    bestSelectedByStart(*this, [t](double start) { return start < t - kSelectedStartGap; }, later, row, instance);
    return 0;
}

double Time_Line__::INSTANCE_SELECTED__Get_Largest_END_time() const
{
    double latest = 0;
    forEachVisibleInstance(*this, 1, [&](SInt32, SInt32, const instance_STRUCT& record) {
        latest = std::max(latest, record.end_time);
    });
    return latest;
}

SInt32 Time_Line__::Get_Next_Selected_Instance(SInt32 row, SInt32 instance, SInt32& out_row,
                                              SInt32& out_instance) const
{
    out_row = 0;
    out_instance = 0;
    for (SInt32 r = std::max<SInt32>(row, 1); r <= Number_Code_Rows(); ++r) {
        for (SInt32 slot = r == row ? instance + 1 : 1; slot <= Get_Number_Of_Instances_In_row_Abs(r); ++slot) {
            const instance_STRUCT* record = Get_instance_struct_Handle(r, slot);
            if (record->selected && record->is_visible()) {
                out_row = r;
                out_instance = slot;
                return 1;
            }
        }
    }
    return 0;
}

SInt32 Time_Line__::Get_Next_Selected_Instance(SInt32& row, SInt32& instance) const
{
    if (is_closing_)
        return 0;
    return Get_Next_Selected_Instance(row, instance, row, instance);
}

// ---- Reading one instance ----

SInt32 Time_Line__::Get_Instance_Times(SInt32 row, SInt32 instance, double& start, double& end) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    start = record ? record->start_time : 0;
    end = record ? record->end_time : 0;
    return record ? 0 : -1;
}

void Time_Line__::UNDO__Get_Instance_UNDO_Times(SInt32 row, SInt32 instance, double& start, double& end) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    start = record ? record->undo_start_time : 0;
    end = record ? record->undo_end_time : 0;
}

SInt32 Time_Line__::Get_Instance_Info_selection_and_time(SInt32 row, SInt32 instance, SInt32& selected,
                                                        double& order) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    selected = record ? record->selected : 0;
    order = record ? record->selection_sequence : 0;
    return record ? 0 : -1;
}

void Time_Line__::Set_Instance_Undoable(SInt32 row, SInt32 instance)
{
    if (instance_STRUCT* record = Get_instance_struct_Handle(row, instance)) {
        record->undo_start_time = kInstanceDeletedTime;
        record->undo_end_time = kInstanceNewForUndoEndTime;
    }
}

SInt32 Time_Line__::Set_Instance_TIME_flag_for_UNDO_CIW(SInt32 row, SInt32 instance, double time)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    record->undo_click_time = time;
    return 0;
}

double Time_Line__::Get_Instance_TIME_flag_for_UNDO_CIW(SInt32 row, SInt32 instance) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    return record ? record->undo_click_time : 0;
}

// ---- Value guards ----

double& KQEnsureValueIsInAValidRange(double& value)
{
    value = std::clamp(value, -kValueLimit, kValueLimit);
    return value;
}

long& KQEnsureValueIsInAValidRange(long& value)
{
    value = std::clamp(value, static_cast<long>(-kValueLimit), static_cast<long>(kValueLimit));
    return value;
}
