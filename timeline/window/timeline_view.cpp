// The view of a timeline window (start, play-head and end in seconds), its conversions between
// times and pixels, the layout of the window's areas and the hit test over them.
#include "timeline/window/timeline_view.h"

#include "model/timeline/time_line.h"

#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

Rect rect(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
{
    return {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom),
            static_cast<SInt16>(right)};
}

// Floor division: points above a row's top belong to the row above.
SInt32 floorDiv(SInt32 a, SInt32 b)
{
    return static_cast<SInt32>(std::floor(static_cast<double>(a) / b));
}

// Seconds to movie units, rounded to the nearest unit (in 64 bits, then held inside the 32-bit
// range of movie times).
SInt32 toUnits(double seconds, double scale)
{
    const double units = std::clamp(std::round(seconds * scale), 0.0, 2147483647.0);
    return static_cast<SInt32>(static_cast<std::int64_t>(units));
}

}  // namespace

Source_Movie_Class__* Get_Source_Movie_Class(const Time_Line__& timeline)
{
    Source_Movie_Class__* object = nullptr;
    if (timeline.source_movie_window())
        Get_Window_Object_Ptr(timeline.source_movie_window(), &object);
    return object;
}

Movie Get_Source_QuickTime_Movie(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source && source->qt_movie ? source->qt_movie.get()->quickTimeMovie() : nullptr;
}

// ---- Reading and setting the view ----

void MOVIE__Reset_Active_Movie_Segment_if_required(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!movie)
        return;
    TimeValue start = 0;
    TimeValue duration = 0;
    GetMovieActiveSegment(movie, &start, &duration);
    const TimeValue movieDuration = GetMovieDuration(movie);
    if (start < 0) {   // no segment set: the whole movie
        start = 0;
        duration = movieDuration;
    }
    const TimeValue expected = std::min<TimeValue>(movieDuration - start, state.c_active_segment_duration);
    if (start != state.c_active_segment_start || expected != duration)
        SetMovieActiveSegment(movie, state.c_active_segment_start, state.c_active_segment_duration);
}

SInt32 Get_Movie_Times(Time_Line__& timeline, double& start, double& play, double& end)
{
    auto& state = timeline.window_state();
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!timeline.Get_Source_Movie_Class()) {
        start = play = timeline.view_start();
        end = timeline.view_end();
        return -1;
    }
    MOVIE__Reset_Active_Movie_Segment_if_required(timeline);
    if (state.c_movie_time_scale <= 0) {
        start = play = end = 0;
        return 0;
    }
    const double scale = state.c_movie_time_scale;
    play = movie ? GetMovieTime(movie, nullptr) / scale : 0;
    start = state.c_active_segment_start / scale;
    end = (static_cast<double>(state.c_active_segment_start) + state.c_active_segment_duration) / scale;
    return 0;
}

SInt32 Set_Movie_Times(Time_Line__& timeline, double& start, double& play, double& end, SInt32 keep_span)
{
    auto& state = timeline.window_state();
    const bool hasSource = timeline.Get_Source_Movie_Class() != nullptr;
    Movie movie = hasSource ? timeline.Get_Source_QuickTime_Movie() : nullptr;

    // 1. The length the view may reach.
    double duration = timeline.c_FAKE_Source_Movie_DURATION_secs();
    double scale = 1;
    if (hasSource) {
        duration = 0;
        if (movie) {
            scale = GetMovieTimeScale(movie);
            duration = scale > 0 ? GetMovieDuration(movie) / scale : 0;
            state.c_movie_time_scale = static_cast<SInt32>(scale);
        }
    }
    const double limit = std::max(duration, timeline.c_FAKE_Source_Movie_DURATION_secs());

    // 2 to 5. Shifted right of 0, at least the minimum span, inside the limit.
    if (start < 0) {
        end -= start;
        start = 0;
    }
    end = std::max(end, state.minimum_view_span);
    if (!keep_span && end - start < state.minimum_view_span) {
        const double missing = state.minimum_view_span - (end - start);
        start -= missing * 0.5;
        end += missing * 0.5;
        start = std::max(start, 0.0);
    }
    if (end > limit) {
        start -= end - limit;
        end = limit;
        start = std::max(start, 0.0);
        end = std::min(end, limit);
    }

    if (hasSource) {
        // 6. The play-head inside the view.
        play = std::max(std::min(play, end), start);
        if (Tab_Strip_Loop_Holds_Play_Head(timeline)) {
            double lower = 0, upper = 0;
            Tab_Strip_Loop_Limits(timeline, start, end, lower, upper);
            if (play > upper)
                play = upper;
            else if (play < lower)
                play = lower;
        }
        if (movie && scale > 0) {
            // 7, 8. The movie follows unless told not to.
            // The length is rounded on its own, so that a view moved sideways keeps its width.
            state.c_active_segment_start = toUnits(start, scale);
            const SInt32 length = toUnits(end - start, scale);
            state.c_active_segment_duration =
                std::max(0, std::min(length, GetMovieDuration(movie) - state.c_active_segment_start));
            if (!state.c_dont_move_movie) {
                if (state.c_active_segment_duration >= GetMovieDuration(movie) && state.c_active_segment_start <= 0)
                    SetMovieActiveSegment(movie, -1, 0);
                else
                    SetMovieActiveSegment(movie, state.c_active_segment_start, state.c_active_segment_duration);
                // After the segment, which holds the movie's time inside it: a play-head outside the
                // old view reaches the movie. Rounded, not truncated: seconds read back from units
                // and set again keep their unit, so repeated zooms and scrolls never creep backwards.
                SetMovieTimeValue(movie, toUnits(play, scale));
            }
        }
    }
    // 9.
    timeline.set_view_start(start);
    timeline.set_view_end(end);
    return 1;
}

void Initialise_Code_Instance_Attached_Movie_Times(Time_Line__& timeline)
{
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!movie)
        return;
    const TimeScale scale = GetMovieTimeScale(movie);
    timeline.set_movie_duration(scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0);
    double start = 0;
    double play = 0;
    double end = timeline.movie_duration();
    timeline.Set_Movie_Times(start, play, end, 0);
}

// ---- Times and pixels ----

double Get_Timeline_Cursor_X_Position_given_Time(const Time_Line__& timeline, double time, double& fraction)
{
    const SInt32 W = row_name_column_width(timeline);
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const double span = timeline.view_end() - timeline.view_start();
    fraction = span > 0 ? (time - timeline.view_start()) / span : 0;
    const double usable = (port.right - port.left - 15) - (W + 1) - timeline.window_state().c_playhead_width;
    const double x = timeline.view_end() == 0 ? W : (W + 1) + usable * fraction;
    return x + timeline.window_state().c_playhead_width * 0.5;
}

double Get_Time_on_TimeBar_for_Point(const Time_Line__& timeline, Point where)
{
    const SInt32 W = row_name_column_width(timeline);
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const double usable = (port.right - port.left - 15) - (W + 1) - timeline.window_state().c_playhead_width;
    double fraction = usable > 0 ? (where.h - (timeline.window_state().c_playhead_width * 0.5 + W + 1)) / usable : 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    return timeline.view_start() + (timeline.view_end() - timeline.view_start()) * fraction;
}

// ---- Layout ----

namespace {

struct Bands {
    SInt32 R, B, W, ribbon, message, timeBar, rowsTop;
};

Bands bandsOf(const Time_Line__& t)
{
    Rect port{};
    GetWindowPortBounds(t.window_ref(), &port);
    Bands b{};
    b.R = port.right - port.left;
    b.B = port.bottom - port.top;
    b.W = row_name_column_width(t);
    b.ribbon = t.window_state().ribbon_height;
    b.message = b.ribbon + t.window_state().header_height + t.window_state().message_strip_height;
    b.timeBar = b.message + t.window_state().time_bar_height;
    b.rowsTop = b.timeBar + t.window_state().c_tab_strip_height + 1;
    return b;
}

}  // namespace

void Get_Code_Wind_Ribbon_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(0, 0, b.ribbon, b.R);
}

void Get_Code_Wind_Message_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.ribbon + 1, 0, b.message, b.R);
}

void Get_Category_List_Header_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.message + 1, 0, b.timeBar, b.W);
}

void Get_Time_Bar_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.message + 1, b.W + 1, b.timeBar, b.R - 15);
}

void Get_Tab_Strip_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.timeBar + 1, 0, b.timeBar + timeline.window_state().c_tab_strip_height, b.R - 15);
}

void Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.rowsTop, b.W + 1, b.B - 15, b.R - 15);
}

void Get_Category_List_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.rowsTop, 0, b.B - timeline.window_state().c_zoom_control_area_height + 1, b.W + 1);
}

void Get_Category_List_and_Code_rows_Rect(const Time_Line__& timeline, Rect& r)
{
    const Bands b = bandsOf(timeline);
    r = rect(b.rowsTop, 0, b.B - timeline.window_state().c_zoom_control_area_height + 1, b.R);
}

void Get_Vertical_Horizontal_scroll_bar_Rects(const Time_Line__& timeline, Rect& vertical, Rect& horizontal)
{
    const Bands b = bandsOf(timeline);
    vertical = rect(b.message + 1, b.R - 15, b.B - 14, b.R + 1);
    horizontal = rect(b.B - 15, timeline.window_state().c_horizontal_scroll_bar_left, b.B + 1, b.R - 14);
}

SInt32 Get_Overall_Height_of_Output_Display(const Time_Line__& timeline)
{
    const SInt32 rowHeight = timeline.window_state().row_height;
    return static_cast<SInt32>(rowHeight * 0.75 + static_cast<double>(rowHeight) * timeline.Number_Code_Rows());
}

SInt32 Get_Height_of_Content_Display_Rect(const Time_Line__& timeline)
{
    Rect r;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, r);
    return r.bottom - r.top;
}

SInt32 Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(Time_Line__& timeline)
{
    if (timeline.Number_Code_Rows() == 0)
        timeline.window_state().c_vert_scroll_offset = 0;
    const SInt32 offset = timeline.window_state().c_vert_scroll_offset;
    return Get_Height_of_Content_Display_Rect(timeline) - Get_Overall_Height_of_Output_Display(timeline) - offset;
}

void Limit_Minimum_Vertical_Scroll_Offset(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    const SInt32 rows = timeline.Number_Code_Rows();
    state.c_vert_scroll_offset = rows == 0 ? 0 : std::max(state.c_vert_scroll_offset, -state.row_height * (rows - 1));
}

// ---- Hit tests ----

void Get_Row_Point_Is_In(const Time_Line__& timeline, Point where, SInt32& row, SInt32& part, SInt32& below)
{
    auto& state = timeline.window_state();
    const Bands b = bandsOf(timeline);
    below = 0;
    row = state.row_height > 0 ? floorDiv(where.v - state.c_vert_scroll_offset - b.rowsTop, state.row_height) + 1 : 0;
    if (row <= 0) {
        row = 0;
    } else if (row > timeline.Number_Code_Rows()) {
        row = 0;
        below = 1;
    }
    if (where.h >= 0 && where.h < state.c_row_name_indent)
        part = 1;
    else if (where.h >= state.c_row_name_indent && where.h <= b.W)
        part = 2;
    else
        part = 3;
}

SInt32 Get_the_Content_Area_Point_Is_In(const Time_Line__& timeline, Point where)
{
    Rect r;
    Get_Code_Instance_Dividor_Rect(timeline, r);
    if (PtInRect__64(where, r))
        return 6;
    Get_Code_Wind_Ribbon_Rect(timeline, r);
    if (PtInRect__64(where, r))
        return 2;
    Get_Time_Bar_Rect(timeline, r);
    if (PtInRect__64(where, r))
        return 1;
    Get_Category_List_Rect(timeline, r);
    if (PtInRect__64(where, r))
        return 3;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, r);
    if (PtInRect__64(where, r))
        return 5;
    Get_Category_List_Header_Rect(timeline, r);
    if (PtInRect__64(where, r))
        return 4;
    if (PtInRect__64(where, timeline.window_state().c_zoom_control_rect))
        return 7;
    Get_Tab_Strip_Rect(timeline, r);
    if (timeline.window_state().c_tab_strip_height != 0 && PtInRect__64(where, r))
        return 8;
    return 0;
}
