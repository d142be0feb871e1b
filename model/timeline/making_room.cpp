// Making room for a new instance: the overlap searches of a row, the proportional shrink, the
// packing on both sides of the new instance, and the capture-coding trim.
#include "making_room.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "time_line.h"
#include "core/undo_flags.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using RowTimes = std::vector<std::pair<double, double>>;

double midpoint(double start, double end)
{
    return (start + end) * 0.5;
}

double midpoint(const instance_STRUCT& record)
{
    return midpoint(record.start_time, record.end_time);
}

bool containedIn(const instance_STRUCT& record, double start, double end)
{
    return record.start_time >= start && record.end_time <= end;
}

// The lowest (or, from the last slot down, the highest) instance number of the row that matches; 0 when none.
template <typename Match>
SInt32 firstMatching(const row_struct* row, Match match)
{
    for (SInt32 n = 1; row && n <= row->c_nu_instances(); ++n) {
        if (match(*row->instance(n)))
            return n;
    }
    return 0;
}

template <typename Match>
SInt32 lastMatching(const row_struct* row, Match match)
{
    for (SInt32 n = row ? row->c_nu_instances() : 0; n >= 1; --n) {
        if (match(*row->instance(n)))
            return n;
    }
    return 0;
}

RowTimes timesOf(const row_struct* row)
{
    RowTimes times;
    for (SInt32 n = 1; row && n <= row->c_nu_instances(); ++n)
        times.emplace_back(row->instance(n)->start_time, row->instance(n)->end_time);
    return times;
}

// Puts back the times taken by timesOf; the slots have not been reordered since.
void restoreTimes(row_struct* row, const RowTimes& times)
{
    for (SInt32 n = 1; row && n <= row->c_nu_instances() && n <= static_cast<SInt32>(times.size()); ++n) {
        row->instance(n)->start_time = times[n - 1].first;
        row->instance(n)->end_time = times[n - 1].second;
        row->instance(n)->changed();
    }
}

void setFourthUndoFlag(SInt32 row)
{
    SInt32 a = 0;
    SInt32 b = 0;
    SInt32 c = 0;
    SInt32 d = 0;
    Get_Undo_Flags(a, b, c, d);
    Set_Undo_Flags(a, b, c, row);
}

// During a recording a new instance that starts before the row's last one ends splits the
// difference with it: the last one ends just before their common midpoint, the new one starts
// just after it.
void trimLastInstanceForCapture(Time_Line__& timeline, SInt32 row, double& start)
{
    if (!timeline.Get_Handle_to_row_struct(row))
        return;
    instance_STRUCT* last =
        timeline.Get_instance_struct_Handle(row, timeline.INSTANCE__Get_instance_with_longest_end_time(row));
    if (!last || start >= last->end_time + kInstanceSeparationGap)
        return;
    const double meeting = midpoint(last->end_time, start);
    last->end_time = meeting - kInstanceSeparationGap;
    last->changed();
    start = meeting + kInstanceSeparationGap;
}

}  // namespace

SInt32 Time_Line__::Add_Instance_by_making_room(SInt32 row, double& start, double& end, SInt32 undoable,
                                                SInt32 limit_to_movie, bool capture_coding)
{
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end))
        return 0;
    const double requested_start = start;
    const double requested_end = end;
    if (undoable) {
        UNDO__Set_all_undo_instance_times(row);
        setFourthUndoFlag(row);
    }
    Sort_Row_Instances_by_start_time(row);
    const RowTimes before = timesOf(Get_Handle_to_row_struct(row));

    if (capture_coding) {
        trimLastInstanceForCapture(*this, row, start);
    } else {
        SInt32 first = 0;
        SInt32 last = 0;
        OVERLAPPING_INSTANCE__Get_first_and_last_instance_overlapping_or_contained_by_times__906(row, start, end,
                                                                                                 first, last);
        // Deleted instances sort after every live one; room is made among the live ones only.
        const SInt32 lastLive = INSTANCE__Get_instance_with_longest_end_time(row);
        last = std::min(last, lastLive);
        if (first > lastLive)
            first = 0;
        if (first != 0 && last != 0) {
            double low = 0;
            double high = 0;
            OVERLAPPING_INSTANCE__Get_time_outer_BOUNDS_for_instances_and_times(row, first, last, start, end, low,
                                                                                high);
            const double p = OVERLAPPING_INSTANCE__Get_proportion_to_SHRINK_all_instances_to_fit_in_available_space(
                row, high - low, first, last, end - start);
            const double mean = midpoint(start, end);
            OVERLAPPING_INSTANCE__SHRINK_All_overlapping_instances_and_new_instance_insert_times(p, row, first, last,
                                                                                                 start, end);
            OVERLAPPING_INSTANCE__Shift_Instances_LEFT_or_RIGHT_of_mean_time(row, mean, low, high, first, last);
            OVERLAPPING_INSTANCE__Fit_new_instance_times_into_gap(row, low, high, first, last, start, end);
        }
    }

    const SInt32 added = Add_Instance(row, start, end, undoable, limit_to_movie);
    if (added == 0) {
        // Nothing was added: the row keeps the times it had, and the caller its own.
        restoreTimes(Get_Handle_to_row_struct(row), before);
        start = requested_start;
        end = requested_end;
        return 0;
    }
    instance_STRUCT& record = *Get_instance_struct_Handle(row, added);
    record.requested_start_time = requested_start;
    record.requested_end_time = requested_end;
    start = record.start_time;
    end = record.end_time;
    return added;
}

SInt32 Time_Line__::OVERLAPPING_INSTANCE__Get_Instance_Overlapping_time__906(SInt32 row, double t) const
{
    return firstMatching(Get_Handle_to_row_struct(row),
                         [t](const instance_STRUCT& r) { return r.start_time <= t && t <= r.end_time; });
}

SInt32 Time_Line__::OVERLAPPING_INSTANCE__Get_First_Instance_completely_contained_in_times__906(SInt32 row,
                                                                                                double start,
                                                                                                double end) const
{
    return firstMatching(Get_Handle_to_row_struct(row),
                         [start, end](const instance_STRUCT& r) { return containedIn(r, start, end); });
}

SInt32 Time_Line__::OVERLAPPING_INSTANCE__Get_LAST_Instance_completely_contained_in_times__906(SInt32 row,
                                                                                               double start,
                                                                                               double end) const
{
    return lastMatching(Get_Handle_to_row_struct(row),
                        [start, end](const instance_STRUCT& r) { return containedIn(r, start, end); });
}

SInt32 Time_Line__::OVERLAPPING_INSTANCE__Get_first_and_last_instance_overlapping_or_contained_by_times__906(
    SInt32 row, double start, double end, SInt32& first, SInt32& last) const
{
    first = OVERLAPPING_INSTANCE__Get_Instance_Overlapping_time__906(row, start);
    if (first == 0)
        first = OVERLAPPING_INSTANCE__Get_First_Instance_completely_contained_in_times__906(row, start, end);
    last = OVERLAPPING_INSTANCE__Get_Instance_Overlapping_time__906(row, end);
    if (last == 0)
        last = OVERLAPPING_INSTANCE__Get_LAST_Instance_completely_contained_in_times__906(row, start, end);
    if (first == 0)
        first = last;
    if (last == 0)
        last = first;
    return 0;
}

void Time_Line__::OVERLAPPING_INSTANCE__Get_time_outer_BOUNDS_for_instances_and_times(SInt32 row, SInt32 first,
                                                                                      SInt32 last, double start,
                                                                                      double end, double& low,
                                                                                      double& high) const
{
    low = start;
    high = end;
    if (const instance_STRUCT* record = Get_instance_struct_Handle(row, first))
        low = std::min(record->start_time, start);
    if (const instance_STRUCT* record = Get_instance_struct_Handle(row, last))
        high = std::max(record->end_time, end);
}

double Time_Line__::OVERLAPPING_INSTANCE__Get_proportion_to_SHRINK_all_instances_to_fit_in_available_space(
    SInt32 row, double span, SInt32 first, SInt32 last, double new_length) const
{
    if (first == 0 || last == 0)
        return 1.0;
    double total = new_length;
    for (SInt32 n = first; n <= last; ++n) {
        if (const instance_STRUCT* record = Get_instance_struct_Handle(row, n))
            total += record->end_time - record->start_time;
    }
    return total > 0 ? span / total : 1.0;
}

SInt32 Time_Line__::OVERLAPPING_INSTANCE__SHRINK_All_overlapping_instances_and_new_instance_insert_times(
    double p, SInt32 row, SInt32 first, SInt32 last, double& start, double& end)
{
    for (SInt32 n = first; n <= last; ++n) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
        if (!record)
            continue;
        const double mid = midpoint(*record);
        Set_Instance_Times(row, n, mid - (mid - record->start_time) * p, mid + (record->end_time - mid) * p, 1);
    }
    const double mid = midpoint(start, end);
    start = mid - (mid - start) * p;
    end = mid + (end - mid) * p;
    return 0;
}

void Time_Line__::OVERLAPPING_INSTANCE__Shift_Instances_LEFT_or_RIGHT_of_mean_time(SInt32 row, double mean,
                                                                                   double low, double high,
                                                                                   SInt32 first, SInt32 last)
{
    double from_left = low;
    for (SInt32 n = first; n <= last; ++n) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
        if (!record || midpoint(*record) >= mean)
            continue;
        const double length = record->end_time - record->start_time;
        Set_Instance_Times(row, n, from_left, from_left + length, 1);
        from_left = record->end_time + kInstanceSeparationGap;
    }
    double from_right = high;
    for (SInt32 n = last; n >= first; --n) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
        if (!record || midpoint(*record) <= mean)
            continue;
        const double length = record->end_time - record->start_time;
        Set_Instance_Times(row, n, from_right - length, from_right, 1);
        from_right = record->start_time - kInstanceSeparationGap;
    }
}

void Time_Line__::OVERLAPPING_INSTANCE__Fit_new_instance_times_into_gap(SInt32 row, double low, double high,
                                                                        SInt32 first, SInt32 last, double& start,
                                                                        double& end) const
{
    const double mean = midpoint(start, end);
    double gap_start = low;
    for (SInt32 n = first; n <= last; ++n) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
        if (record && gap_start < record->end_time && midpoint(*record) < mean)
            gap_start = record->end_time + kInstanceSeparationGap;
    }
    double gap_end = high;
    for (SInt32 n = last; n >= first; --n) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
        if (record && record->start_time < gap_end && mean < midpoint(*record))
            gap_end = record->start_time - kInstanceSeparationGap;
    }
    start = gap_start;
    end = gap_end;
}

void Time_Line__::UNDO__Set_all_undo_instance_times(SInt32 row)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
        instance_STRUCT& instance = *record->instance(n);
        instance.undo_start_time = instance.start_time;
        instance.undo_end_time = instance.end_time;
    }
}

SInt32 Time_Line__::INSTANCE__Get_instance_with_longest_end_time(SInt32 row) const
{
    return lastMatching(Get_Handle_to_row_struct(row), [](const instance_STRUCT& r) { return !r.is_deleted(); });
}
