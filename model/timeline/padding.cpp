// Padding the selected instances before a movie is made from them and restoring them after, the
// minimum gap between instances, and closing the gaps after a time.
#include "time_line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Stretch = std::pair<double, double>;

// The visible instances of every row taken together: the stretches they cover, in time order;
// instances that overlap or touch make one stretch.
std::vector<Stretch> coveredStretches(std::vector<Stretch> times)
{
    std::ranges::sort(times);
    std::vector<Stretch> stretches;
    for (const Stretch& t : times) {
        if (!stretches.empty() && t.first <= stretches.back().second)
            stretches.back().second = std::max(stretches.back().second, t.second);
        else
            stretches.push_back(t);
    }
    return stretches;
}

}  // namespace

SInt32 Time_Line__::Expand_all_instances_by_secs(double seconds)
{
    if (movie_duration_ <= 0)
        return -1;
    SInt32 count = 0;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible())
                continue;
            if (!record.selected) {
                record.padded = 0;
                continue;
            }
            record.unpadded_start_time = record.start_time;
            record.unpadded_end_time = record.end_time;
            record.start_time = std::clamp(record.start_time - seconds, 0.0, movie_duration_);
            record.end_time = std::clamp(record.end_time + seconds, 0.0, movie_duration_);
            record.padded = ++count;
            record.changed();
        }
    }
    for (const auto& row : rows_) {
        const auto& slots = row->instances_;
        const auto isPadded = [](const auto& slot) { return slot->is_visible() && slot->padded; };
        auto padded = std::ranges::find_if(slots, isPadded);
        while (padded != slots.end()) {
            const auto successor = std::find_if(padded + 1, slots.end(), isPadded);
            if (successor == slots.end())
                break;
            instance_STRUCT& record = **padded;
            instance_STRUCT& next = **successor;
            // The successor's start counts in whole seconds: neighbours less than a second apart
            // meet too.
            if (std::trunc(next.start_time) < record.end_time) {
                const double meeting = (record.end_time + next.start_time) / 2;
                record.end_time = meeting;
                next.start_time = meeting;
                record.changed();
                next.changed();
            }
            padded = successor;
        }
    }
    return 0;
}

SInt32 Time_Line__::Get_next_overlapping_padded_instance(SInt32 row, SInt32 instance) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    const instance_STRUCT* padded = Get_instance_struct_Handle(row, instance);
    if (!record || !padded)
        return 0;
    for (SInt32 n = instance + 1; n <= record->c_nu_instances(); ++n) {
        const instance_STRUCT& later = *record->instance(n);
        if (later.is_visible() && later.padded)
            return std::trunc(later.start_time) < padded->end_time ? later.padded : 0;
    }
    return 0;
}

SInt32 Time_Line__::Restore_instances_times_to_unpadded_values()
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible() || !record.padded)
                continue;
            record.start_time = record.unpadded_start_time;
            record.end_time = record.unpadded_end_time;
            record.changed();
        }
    }
    return 0;
}

SInt32 Time_Line__::Flag_all_instances_as_unpadded()
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            if (slot->is_visible())
                slot->padded = 0;
        }
    }
    return 0;
}

void Time_Line__::Set_minimum_Time_Gap_all_Instances(double gap)
{
    for (const auto& row : rows_) {
        instance_STRUCT* previous = nullptr;
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible())
                continue;
            if (previous) {
                double end = previous->end_time;
                double start = record.start_time;
                Limit_to_valid_Instance_time(start, end);
                if (start - end < gap) {
                    const double half = (end - start + gap) / 2;
                    previous->end_time = std::max(end - half, previous->start_time + kMinimumInstanceLength);
                    record.start_time = std::min(start + half, record.end_time - kMinimumInstanceLength);
                    previous->changed();
                    record.changed();
                }
            }
            previous = &record;
        }
    }
}

double Time_Line__::Get_shortest_start_time_instance_selected_row(SInt32 selected_only) const
{
    double earliest = kInstanceDeletedTime;
    if (selected_only != 1)
        return earliest;
    for (const auto& row : rows_) {
        const auto first = std::ranges::find_if(
            row->instances_, [](const auto& slot) { return slot->is_visible() && slot->selected; });
        if (first == row->instances_.end())
            continue;
        double start = (*first)->start_time;
        double end = (*first)->end_time;
        Limit_to_valid_Instance_time(start, end);
        earliest = std::min(earliest, start);
    }
    return earliest;
}

TimelineEditProblem Time_Line__::Remove_gaps_between_instances_after_time(double time)
{
    std::vector<Stretch> times;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            if (slot->is_visible())
                times.emplace_back(slot->start_time, slot->end_time);
        }
    }
    const std::vector<Stretch> stretches = coveredStretches(std::move(times));
    if (stretches.empty()) {
        return TimelineEditProblem::noInstances;
    }
    const auto first = std::ranges::find_if(stretches, [time](const Stretch& s) { return s.second >= time; });
    if (first == stretches.end()) {
        return TimelineEditProblem::noStartInstance;
    }
    // Instances starting after gaps[n].first move left by the lengths of gaps 0..n.
    std::vector<Stretch> gaps;
    if (first->first >= time)
        gaps.emplace_back(time, first->first - time);
    for (auto s = first + 1; s != stretches.end(); ++s)
        gaps.emplace_back((s - 1)->second, s->first - (s - 1)->second);
    std::vector<double> moved(gaps.size() + 1, 0.0);
    for (std::size_t n = 0; n < gaps.size(); ++n)
        moved[n + 1] = moved[n] + gaps[n].second;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible())
                continue;
            const auto passed = static_cast<std::size_t>(
                std::ranges::lower_bound(gaps, record.start_time, {}, &Stretch::first) - gaps.begin());
            if (moved[passed] == 0)
                continue;
            record.start_time -= moved[passed];
            record.end_time -= moved[passed];
            record.changed();
        }
    }
    return TimelineEditProblem::none;
}
