// Cutting stretches of time out of a timeline and its source movie, and cutting out the gaps
// between instances.
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "time_line.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInstancePadding = 0.1;   // kept around the instances when gaps are cut
constexpr double kShortestCutGap = 0.01;
constexpr int kMostGapPasses = 1'000'000;

}  // namespace

SInt32 Time_Line__::Cut_Timeline(double a, double b)
{
    double length = b - a;
    if (!(length > 0))
        return -1;
    double cutStart = a;
    if (Movie movie = Get_Source_QuickTime_Movie()) {
        // Whole time units nearest to both ends, so that the movie loses the stretch asked for.
        const TimeScale scale = GetMovieTimeScale(movie);
        const auto first = static_cast<TimeValue>(std::llround(a * scale));
        const auto last = static_cast<TimeValue>(std::llround(b * scale));
        const TimeValue before = GetMovieDuration(movie);
        if (last > first)
            std::ignore = DeleteMovieSegment(movie, first, last - first);
        const TimeValue after = GetMovieDuration(movie);
        length = static_cast<double>(before - after) / scale;
        cutStart = static_cast<double>(first) / scale;
        movie_duration_ = static_cast<double>(after) / scale;
    }
    if (!(length > 0))
        return 0;
    const double cutEnd = cutStart + length;
    // Times after the cut move back by its length; times inside it go to its start.
    const auto cut = [cutStart, cutEnd, length](double t) { return t >= cutEnd ? t - length : std::min(t, cutStart); };
    Begin_Change();
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 i = 1; i <= Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            const instance_STRUCT* record = Get_instance_struct_Handle(row, i);
            if (!record->is_visible() || !(record->start_time > a))
                continue;
            const double start = cut(record->start_time);
            const double end = cut(record->end_time);
            if (end - start < kMinimumInstanceLength)
                Delete_Instance(row, i, 1);
            else
                Set_Instance_Times(row, i, start, end, 1);
            Note_Change(kTimelineChangeInstances, row);
        }
    }
    End_Change();
    return 0;
}

SInt32 Time_Line__::INSTANCE_GAP__Get_Next_unoccupied_time_between_instances__905(double t, long selected_only,
                                                                                    double& gap_start,
                                                                                    double& gap_end) const
{
    // The covering chain: the latest end of the instances holding t, again from there.
    SInt32 instance = 0, row = 0;
    for (;;) {
        INSTANCE_GAP__Get_Instance_with_longest_end_time_that_overlaps_this_time(t, selected_only, instance, row);
        const instance_STRUCT* covering = Get_instance_struct_Handle(row, instance);
        if (!covering || !(covering->end_time > t))
            break;
        t = covering->end_time;
    }
    gap_start = t;
    INSTANCE_GAP__Get_Next_instance_from_time(gap_start, selected_only, instance, row);
    const instance_STRUCT* next = Get_instance_struct_Handle(row, instance);
    gap_end = next ? next->start_time : kNoNextInstanceTime;
    return 0;
}

SInt32 Time_Line__::INSTANCE_GAP__CUT__instance_gaps_between_instances_for_timeline_and_movie__v2_905()
{
    double viewStart = 0, play = 0, viewEnd = 0;
    Get_Movie_Times(viewStart, play, viewEnd);
    double from = 0;
    for (int pass = 0; pass < kMostGapPasses; ++pass) {
        double gapStart = 0, gapEnd = 0;
        INSTANCE_GAP__Get_Next_unoccupied_time_between_instances__905(from, 0, gapStart, gapEnd);
        const double paddedStart = gapStart > 0 ? gapStart + kInstancePadding : gapStart;
        double paddedEnd = gapEnd >= 0 ? gapEnd - kInstancePadding : gapEnd;
        Movie movie = Get_Source_QuickTime_Movie();
        if (movie && gapEnd == kNoNextInstanceTime)
            paddedEnd = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie) + 1;
        paddedEnd = std::max(paddedEnd, 0.0);
        if (paddedEnd > paddedStart + kShortestCutGap)
            Cut_Timeline(paddedStart, paddedEnd);
        if (gapEnd < 0)
            break;
        from = paddedStart + 2 * kInstancePadding;
    }
    const double length = Get_Maximum_Possible_current_Time_value();
    play = std::min(play, length);
    viewEnd = std::min(viewEnd, length);
    Set_Movie_Times(viewStart, play, viewEnd, 1);
    return 0;
}
