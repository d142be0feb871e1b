#include "timeline/window/play_head_alignment.h"

#include "movie/timecode.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"

#include <map>

namespace {

constexpr double kNoTimecode = -345234;
constexpr double kNearEnd = 0.1;

struct RememberedView {
    double start = 0;
    double playhead = 0;
    double end = 0;
    double timecode = 0;
};

// The views of the last remembering, by window; read only for windows met in a walk.
std::map<WindowRef, RememberedView>& rememberedViews()
{
    static std::map<WindowRef, RememberedView> views;
    return views;
}

struct Times {
    double start = 0;
    double play = 0;
    double end = 0;
};

Times timesOf(Time_Line__& timeline)
{
    Times times;
    timeline.Get_Movie_Times(times.start, times.play, times.end);
    return times;
}

void setTimes(Time_Line__& timeline, Times times)
{
    timeline.Set_Movie_Times(times.start, times.play, times.end, 0);
}

void movePlayhead(Time_Line__& timeline, double delta)
{
    Times times = timesOf(timeline);
    times.play += delta;
    setTimes(timeline, times);
}

double currentTimecode(const Time_Line__& timeline)
{
    return TIMECODE__Get_Current_TimeCode_seconds_for_Movie(timeline.Get_Source_QuickTime_Movie());
}

// The other timeline whose remembered value is smallest (largest), the first winning ties.
template <typename Better>
WindowRef rememberedExtreme(WindowRef excluded, bool useTimecode, Better better)
{
    const std::vector<Time_Line__*> timelines = TIMELINE_STACK__Timelines_with_source_movies(excluded);
    const auto& views = rememberedViews();
    bool byTimecode = useTimecode;
    for (Time_Line__* timeline : timelines) {
        const auto found = views.find(timeline->window_ref());
        if (found != views.end() && found->second.timecode == 0)
            byTimecode = false;
    }
    WindowRef chosen = nullptr;
    double best = 0;
    for (Time_Line__* timeline : timelines) {
        const auto found = views.find(timeline->window_ref());
        if (found == views.end())
            continue;
        const double value = byTimecode ? found->second.timecode : found->second.playhead;
        if (!chosen || better(value, best)) {
            chosen = timeline->window_ref();
            best = value;
        }
    }
    return chosen;
}

// Moves all play-heads so that the window's timeline stands at its remembered play-head again.
void offsetAllTo(WindowRef excluded, WindowRef chosen)
{
    double playhead = 0, timecode = 0;
    Time_Line__* timeline = chosen ? Class_TiLi(chosen) : nullptr;
    if (!timeline || !timeline->Get_Source_Movie_Class() || !TIMELINE_STACK__Remembered_times(chosen, playhead, timecode))
        return;
    TIMELINE_STACK__KQ_Increase_all_playheads_by(excluded, playhead - timesOf(*timeline).play);
}

// The smallest (largest) current timecode over the other timelines with a movie.
template <typename Better>
double currentTimecodeExtreme(WindowRef excluded, Better better)
{
    double extreme = kNoTimecode;
    bool found = false;
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded)) {
        if (!timeline->Get_Source_QuickTime_Movie())
            continue;
        const double timecode = currentTimecode(*timeline);
        if (!found || better(timecode, extreme))
            extreme = timecode;
        found = true;
    }
    return extreme;
}

}  // namespace

std::vector<Time_Line__*> TIMELINE_STACK__Timelines_with_source_movies(WindowRef excluded)
{
    std::vector<Time_Line__*> timelines;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (timeline.window_ref() != excluded && timeline.Get_Source_Movie_Class())
            timelines.push_back(&timeline);
    });
    return timelines;
}

WindowRef KQ_Get_Front_Timeline_Excluding(WindowRef window)
{
    return TIMELINE_STACK__KQ_get_NTH_timeline(1, window);
}

WindowRef TIMELINE_STACK__KQ_get_NTH_timeline(SInt32 n, WindowRef excluded)
{
    WindowRef found = nullptr;
    SInt32 count = 0;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (timeline.window_ref() != excluded && ++count == n)
            found = timeline.window_ref();
    });
    return found;
}

void TIMELINE_STACK__Remember_playhead_secs_for_all_timelines_50210(WindowRef excluded)
{
    auto& views = rememberedViews();
    views.clear();
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded)) {
        const Times times = timesOf(*timeline);
        views[timeline->window_ref()] = {times.start, times.play, times.end, currentTimecode(*timeline)};
    }
}

void TIMELINE_STACK__RESTORE_playhead_secs_for_all_timelines_50210(WindowRef excluded)
{
    const auto& views = rememberedViews();
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded)) {
        const auto found = views.find(timeline->window_ref());
        if (found == views.end())
            continue;
        setTimes(*timeline, {found->second.start, found->second.playhead, found->second.end});
        timeline->window_state().c_last_playhead_x = -1;
        PLAY_HEAD__RepositionPlayHeadIfNotAtCorrectPosition(*timeline);
    }
}

bool TIMELINE_STACK__Remembered_times(WindowRef window, double& playhead, double& timecode)
{
    const auto& views = rememberedViews();
    const auto found = views.find(window);
    if (found == views.end())
        return false;
    playhead = found->second.playhead;
    timecode = found->second.timecode;
    return true;
}

void TIMELINE_STACK__Zoom_out_Fully_without_updates_50212(WindowRef excluded)
{
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded)) {
        Times times = timesOf(*timeline);
        times.start = 0;
        times.end = timeline->Get_Source_Movie_or_Fake_Duration_secs();
        setTimes(*timeline, times);
    }
}

void TIMELINE_STACK__KQ_Increase_all_playheads_by(WindowRef excluded, double delta)
{
    const std::vector<Time_Line__*> timelines = TIMELINE_STACK__Timelines_with_source_movies(excluded);
    for (Time_Line__* timeline : timelines) {
        const double play = timesOf(*timeline).play;
        if (play + delta < 0)
            delta = -play;
    }
    for (Time_Line__* timeline : timelines)
        movePlayhead(*timeline, delta);
}

void TIMELINE_STACK__KQ_redraw_all_playheads_50210()
{
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(nullptr)) {
        double fraction = 0;
        const double x = Get_Timeline_Cursor_X_Position_given_Time(*timeline, timesOf(*timeline).play, fraction);
        PLAY_HEAD__Position_Timeline_Cursor_window(*timeline, static_cast<SInt32>(x));
    }
}

WindowRef TIMELINE_STACK__KQ_get_timeline_with_SMALLEST_remembered_playhead_time(WindowRef excluded,
                                                                                 bool useTimecode)
{
    return rememberedExtreme(excluded, useTimecode, [](double a, double b) { return a < b; });
}

WindowRef TIMELINE_STACK__KQ_get_timeline_with_LARGEST_remembered_playhead_time(WindowRef excluded,
                                                                                bool useTimecode)
{
    return rememberedExtreme(excluded, useTimecode, [](double a, double b) { return a > b; });
}

void TIMELINE_STACK__KQ_offset_all_playheads_to_initial_playhead_time_for_Nth_timeline_50211(WindowRef excluded,
                                                                                             SInt32 n)
{
    offsetAllTo(excluded, TIMELINE_STACK__KQ_get_NTH_timeline(n, excluded));
}

void TIMELINE_STACK__KQ_offset_all_playheads_to_LARGEST_initial_playhead_time_50211(WindowRef excluded)
{
    offsetAllTo(excluded, TIMELINE_STACK__KQ_get_timeline_with_LARGEST_remembered_playhead_time(excluded, true));
}

void TIMELINE_STACK__KQ_offset_all_playheads_to_SMALLEST_initial_playhead_time_50210(WindowRef excluded)
{
    offsetAllTo(excluded, TIMELINE_STACK__KQ_get_timeline_with_SMALLEST_remembered_playhead_time(excluded, true));
}

void TIMELINE_STACK__Set_All_Timeslines_to_zero(WindowRef excluded)
{
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded)) {
        Times times = timesOf(*timeline);
        times.play = 0;
        setTimes(*timeline, times);
    }
}

SInt32 KQ_Set_All_playheads_To_this_TimeCode_seconds(double timecode, WindowRef excluded)
{
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded))
        movePlayhead(*timeline, timecode - currentTimecode(*timeline));
    return 0;
}

SInt32 KQ_Set_playheads_to_the_same_timecode_40818(WindowRef excluded, bool front)
{
    double target = currentTimecodeExtreme(excluded, [](double a, double b) { return a < b; });
    if (front)
        for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded))
            if (timeline->Get_Source_QuickTime_Movie()) {
                target = currentTimecode(*timeline);
                break;
            }
    KQ_Set_All_playheads_To_this_TimeCode_seconds(target, excluded);
    target = currentTimecodeExtreme(excluded, [](double a, double b) { return a > b; });
    KQ_Set_All_playheads_To_this_TimeCode_seconds(target, excluded);
    return 0;
}

void Timelines__Check_to_see_if_any_timeline_cursors_are_Close_To_the_end_of_their_Movies__810()
{
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(nullptr)) {
        Times times = timesOf(*timeline);
        if (timeline->Get_Source_Movie_or_Fake_Duration_secs() - times.play >= kNearEnd)
            continue;
        times.start = 0;
        times.play = 0;
        setTimes(*timeline, times);
    }
}
