// The counting queries that say, for the whole program, which instances count: the visible ones.
// The queries that take "the first (visible count) slots" of a row rely on the row being sorted,
// where the visible instances come first.
#include "core/error_log.h"
#include "core/flags.h"
#include "platform/cf/clock.h"
#include "platform/appkit/views/window.h"
#include "time_line.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

SInt32 visibleCount(const row_struct& row)
{
    SInt32 count = 0;
    for (SInt32 n = 1; n <= row.c_nu_instances(); ++n)
        count += row.instance(n)->is_visible() ? 1 : 0;
    return count;
}

// Calls visit(record) for each of the row's first (visible count) slots.
template <typename Visit>
void forEachOfVisiblePrefix(const row_struct& row, Visit visit)
{
    const SInt32 count = visibleCount(row);
    for (SInt32 n = 1; n <= count; ++n)
        visit(*row.instance(n));
}

SInt32 selectedInVisiblePrefix(const row_struct& row)
{
    SInt32 count = 0;
    forEachOfVisiblePrefix(row, [&count](const instance_STRUCT& record) { count += record.selected ? 1 : 0; });
    return count;
}

// The first slot of the row that passes the test, or 0.
template <typename Test>
SInt32 firstInstance(const row_struct& row, Test test)
{
    for (SInt32 n = 1; n <= row.c_nu_instances(); ++n) {
        if (std::invoke(test, *row.instance(n)))
            return n;
    }
    return 0;
}

bool selectedNotDeleted(const instance_STRUCT& record)
{
    return record.selected && !record.is_deleted();
}

}  // namespace

void Time_Line__::Set_Time_Line_Window_last_Modificiation_Time()
{
    last_modification_time_ = std::floor(platform::clock().wallSecondsSince1970());
}

void Time_Line__::Note_Change(UInt32 kinds, SInt32 row)
{
    changed_since_save_ = 1;
    if (suppress_change_notices_ || g_SKIP_WHEN_COMBINING_TIMELINES)
        return;
    Begin_Change();
    addToPendingChange(kinds, row);
    End_Change();
}

void Time_Line__::Note_Row_Renamed(SInt32 row, CFStringRef old_name)
{
    changed_since_save_ = 1;
    if (suppress_change_notices_ || g_SKIP_WHEN_COMBINING_TIMELINES)
        return;
    Begin_Change();
    if (old_name && !pending_change_.old_name)
        pending_change_.old_name = CFRef<CFStringRef>::retain(old_name);
    addToPendingChange(kTimelineChangeRowName, row);
    End_Change();
}

void Time_Line__::Note_Label_Renamed(SInt32 row, CFArrayRef old_path, CFArrayRef new_path)
{
    changed_since_save_ = 1;
    if (suppress_change_notices_ || g_SKIP_WHEN_COMBINING_TIMELINES || !old_path || !new_path)
        return;
    Begin_Change();
    std::vector<RenamedLabel>& renamed = pending_change_.renamed_labels;
    if (std::ranges::none_of(renamed, [&](const RenamedLabel& label) { return CFEqual(label.old_path.get(), old_path); }))
        renamed.push_back({CFRef<CFArrayRef>::retain(old_path), CFRef<CFArrayRef>::retain(new_path)});
    addToPendingChange(kTimelineChangeInstances | kTimelineChangeLabelNames, row);
    End_Change();
}

void Time_Line__::Note_Time_Axis_Grown(double old_length)
{
    changed_since_save_ = 1;
    if (suppress_change_notices_ || g_SKIP_WHEN_COMBINING_TIMELINES)
        return;
    Begin_Change();
    if (!(pending_change_.kinds & kTimelineChangeTimeAxis))
        pending_change_.axis_from = old_length;
    pending_change_.axis_to = c_FAKE_Source_Movie_DURATION_secs_;
    addToPendingChange(kTimelineChangeTimeAxis, -1);
    End_Change();
}

void Time_Line__::Note_Selection_Changed(SInt32 row)
{
    if (suppress_change_notices_ || g_SKIP_WHEN_COMBINING_TIMELINES)
        return;
    Begin_Change();
    addToPendingChange(kTimelineChangeSelection, row);
    End_Change();
}

void Time_Line__::Ask_Window(UInt32 kinds, SInt32 row)
{
    TimelineChange request;
    request.kinds = kinds;
    if (row > 0)
        request.rows.push_back(row);
    Ask_Window(std::move(request));
}

void Time_Line__::Ask_Window(TimelineChange request)
{
    if (!NSWindow::isLive(ns_window_))
        return;
    request.window = ns_window_;
    request.timeline = window_unique_number_;
    postTimelineChange(request);
}

void Time_Line__::Begin_Change()
{
    if (change_depth_++ == 0)
        pending_change_ = {};
}

void Time_Line__::addToPendingChange(UInt32 kinds, SInt32 row)
{
    TimelineChange& change = pending_change_;
    // Row 0: any row; below 0: no row. A change of any row already covers every row.
    const bool anyRowBefore = (change.kinds & ~UInt32{kTimelineChangeTimeAxis}) != 0 && change.rows.empty();
    change.kinds |= kinds;
    if (anyRowBefore || row < 0)
        return;
    if (row == 0) {
        change.rows.clear();
        return;
    }
    const auto place = std::ranges::lower_bound(change.rows, row);
    if (place == change.rows.end() || *place != row)
        change.rows.insert(place, row);
}

void Time_Line__::End_Change()
{
    if (change_depth_ == 0 || --change_depth_ > 0)
        return;
    TimelineChange change = std::move(pending_change_);
    pending_change_ = {};
    if (change.kinds == 0)
        return;
    if (change.kinds != kTimelineChangeSelection)
        Set_Time_Line_Window_last_Modificiation_Time();
    if (!NSWindow::isLive(ns_window_))
        return;
    // A rename among other changes is announced as a change of rows.
    if (change.kinds & kTimelineChangeRowName && (change.kinds != kTimelineChangeRowName || change.rows.size() != 1)) {
        change.kinds = (change.kinds & ~kTimelineChangeRowName) | kTimelineChangeRows;
        change.old_name = {};
    }
    change.window = ns_window_;
    change.timeline = window_unique_number_;
    postTimelineChange(change);
}

SInt32 Time_Line__::Get_Number_Of_Instances_In_row_Abs(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->c_nu_instances() : 0;
}

SInt32 Time_Line__::Get_Number_of_VISIBLE_Instances_In_row(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? visibleCount(*record) : 0;
}

SInt32 Time_Line__::Get_Number_of_VISIBLE_Instances_In_row_between_Times(SInt32 row, double a, double b) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    SInt32 count = 0;
    for (SInt32 n = 1; n <= record->c_nu_instances(); ++n) {
        const instance_STRUCT& instance = *record->instance(n);
        count += instance.is_visible() && instance.start_time < b && instance.end_time >= a ? 1 : 0;
    }
    return count;
}

SInt32 Time_Line__::Get_Number_of_VISIBLE_and_VALID_Instances_In_row(SInt32 row) const
{
    const SInt32 slots = Get_Number_Of_Instances_In_row_Abs(row);
    SInt32 count = 0;
    for (SInt32 n = 1; n <= slots; ++n)
        count += Is_Instance_a_valid_time(row, n);
    return count;
}

SInt32 Time_Line__::Get_Number_Of_Visible_Instances_in_all_rows() const
{
    SInt32 count = 0;
    for (const auto& row : rows_)
        count += visibleCount(*row);
    return count;
}

SInt32 Time_Line__::Is_There_A_Visible_Instance() const
{
    const auto hasVisible = [](const auto& row) { return firstInstance(*row, &instance_STRUCT::is_visible) != 0; };
    return std::ranges::any_of(rows_, hasVisible) ? 1 : 0;
}

SInt32 Time_Line__::Does_TimeLine_Have_Any_visible_Instance() const
{
    return std::ranges::any_of(rows_, [](const auto& row) {
               return firstInstance(*row, [](const instance_STRUCT& record) { return !record.is_deleted(); }) != 0;
           })
               ? 1
               : 0;
}

SInt32 Time_Line__::Get_Number_Of_Selected_Instances() const
{
    SInt32 count = 0;
    for (const auto& row : rows_)
        count += selectedInVisiblePrefix(*row);
    return count;
}

SInt32 Time_Line__::Get_Number_Of_Selected_Instances_in_row(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? selectedInVisiblePrefix(*record) : 0;
}

SInt32 Time_Line__::INSTANCE_SELECTED_VISIBLE_in_Row(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    SInt32 count = 0;
    for (SInt32 n = 1; n <= record->c_nu_instances(); ++n)
        count += record->instance(n)->selected && record->instance(n)->is_visible() ? 1 : 0;
    return count;
}

SInt32 Time_Line__::XLABELS__Count_number_of_visible_labels_in_Row(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    SInt32 count = 0;
    forEachOfVisiblePrefix(*record, [&count](const instance_STRUCT& instance) {
        count += timeline::visibleLabelCount(instance);
    });
    return count;
}

void Time_Line__::INSTANCE_SELECTED_VISIBLE_Get_First(SInt32& row, SInt32& instance) const
{
    row = instance = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows() && instance == 0; ++r) {
        instance = firstInstance(*rows_[r - 1], selectedNotDeleted);
        row = instance ? r : 0;
    }
}

void Time_Line__::Get_First_Instance_in_TL(SInt32& row, SInt32& instance) const
{
    row = instance = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows() && instance == 0; ++r) {
        instance = firstInstance(*rows_[r - 1], [](const instance_STRUCT& record) { return !record.is_deleted(); });
        row = instance ? r : 0;
    }
}

void Time_Line__::Get_First_Selected_Instance_in_TL_row(SInt32 row, SInt32& instance) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    instance = record ? firstInstance(*record, selectedNotDeleted) : 0;
}

void Time_Line__::Get_First_Selected_Instance_in_Timeline(SInt32& row, SInt32& instance) const
{
    instance = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows(); ++r) {
        instance = firstInstance(*rows_[r - 1], selectedNotDeleted);
        if (instance) {
            row = r;
            return;
        }
    }
}

SInt32 Time_Line__::Get_Mean_AND_Total_of_Instances_in_Row(SInt32 row, double& total, double& mean) const
{
    // Every visible instance lies between these times.
    return Get_Mean_and_Total_time_of_Instances_in_Row_between_Times(row, total, mean, -kInstanceDeletedTime,
                                                                     kInstanceDeletedTime);
}

SInt32 Time_Line__::Get_Mean_and_Total_time_of_Instances_in_Row_between_Times(SInt32 row, double& total, double& mean,
                                                                               double a, double b) const
{
    total = mean = 0;
    const SInt32 visible = Get_Number_of_VISIBLE_Instances_In_row(row);
    if (visible == 0)
        return 0;
    SInt32 counted = 0;
    for (SInt32 n = 1; n <= visible; ++n) {
        double start = 0;
        double end = 0;
        SInt32 selected = 0;
        Get_Instance_Info(1, row, n, start, end, selected);
        if (end >= a && start < b) {
            total += end - start;
            ++counted;
        }
    }
    mean = counted ? total / counted : 0;
    return 1;
}

SInt32 Time_Line__::Set_Fake_Movie_Time_to_lastest_end_time_instance()
{
    // The records lie apart: each is asked for some records ahead of its reading.
    constexpr SInt32 kAhead = 8;
    double latest = 0;
    for (const auto& row : rows_) {
        const SInt32 count = row->c_nu_instances();
        for (SInt32 n = 1; n <= count; ++n) {
            if (n + kAhead <= count)
                __builtin_prefetch(row->instance(n + kAhead));
            if (const instance_STRUCT* record = row->instance(n); record->is_visible())
                latest = std::max(latest, record->end_time);
        }
    }
    Raise_Fake_Movie_Time(latest);
    return 0;
}

void Time_Line__::Raise_Fake_Movie_Time(double latest)
{
    if (latest > c_FAKE_Source_Movie_DURATION_secs_) {
        const double old_length = c_FAKE_Source_Movie_DURATION_secs_;
        c_FAKE_Source_Movie_DURATION_secs_ = latest;
        Note_Time_Axis_Grown(old_length);
    }
}
