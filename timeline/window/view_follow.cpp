// The timeline window's view following the playing movie: the idle follow of every timeline
// window, the play-head's place, and paging, looping or stopping at the end of the view.
#include "timeline/window/view_follow.h"

#include "model/timeline/time_line.h"

#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "core/event_count.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/window_types.h"
#include "movie/movie_controller_additions.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/clock.h"
#include "platform/cf/developer_log.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/error.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/play_head.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr SInt32 kStoppedCallsBeforeIdle = 10;
constexpr SInt32 kStoppedCountLimit = 100;
constexpr SInt32 kFinished = 1000;
constexpr double kPageDelaySeconds = 0.010;
constexpr double kCaptureViewSeconds = 10.0;
constexpr double kCaptureZoomShortestSeconds = 5.0;
constexpr double kCaptureZoomLongestSeconds = 300.0;
constexpr double kCaptureLiveEndSeconds = 0.1;

UInt32 gLastIdleFollowTick = 0;

QTMovie* sourceQTMovie(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

// Pages the timeline one view width to the right without moving its movie, then plays on when
// asked. The timeline is looked up again by its window and number: it may have closed meanwhile,
// and a timeline opened since may have its window's place.
void pageRightLater(const Time_Line__& paged, bool playOn)
{
    const WindowRef window = paged.window_ref();
    const SInt32 number = paged.window_unique_number();
    NSTimer::scheduledTimerWithTimeInterval(kPageDelaySeconds, false, [window, number, playOn](NSTimer*) {
        Time_Line__* timeline = timelineOfWindow(window);
        if (timeline && timeline->window_unique_number() != number)
            timeline = nullptr;
        Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
        if (!movie)
            return;
        double start = 0, play = 0, end = 0;
        timeline->Get_Movie_Times(start, play, end);
        const double width = end - start;
        start = end;
        end += width;
        timeline->Set_Movie_Times(start, play, end, 1);
        Update_window(*timeline);
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline);
        PLAY_HEAD__Position_Timeline_Cursor_window(*timeline, Get_Position_of_time_line_Cursor(*timeline, play));
        if (playOn)
            StartMovie(movie);
    });
}

}  // namespace

void updateTheZoomViewTimesForTheTimelineIfCapturing(Time_Line__& timeline)
{
    static SInt32 lastFollowedEvent = -1;
    if (g_CAPTURING_HD == 0)
        return;
    const SInt32 event = EVENT__Current_Event_Count();
    if (event == lastFollowedEvent)
        return;
    lastFollowedEvent = event;
    // The timeline may close before the work runs: only its window travels, looked up again.
    dispatch_async_main([window = timeline.ns_window()] {
        if (Time_Line__* timeline = timelineOfWindow(window))
            MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(*timeline, 0);
    });
}

bool g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = false;

void FLAG__Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING()
{
    g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = true;
}

void Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING()
{
    if (!g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING)
        return;
    g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = false;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (Time_Line__* timeline = window ? Class_TiLi(window) : nullptr) {
        Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING(*timeline);
        Update_window(*timeline);
    }
}

void Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING(Time_Line__& timeline)
{
    g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = false;
    if (!g_CAPTURING)
        return;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double width = timeline.window_state().c_user_has_zoomed ? end - start : kCaptureViewSeconds;
    const double recorded = timeline.c_FAKE_Source_Movie_DURATION_secs();
    play = std::max(0.0, recorded - width);
    if (start != 0)
        start = play;
    end = recorded;
    timeline.Set_Movie_Times(start, play, end, 1);
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(3);
}

namespace {

// The span the view of a recording aims at: twice the longest part, within 5 to 300 s (300 for
// 0) when the view zooms with the recording; otherwise never narrower than the current view.
double Capture_View_Target_Span(bool zoom, double longestPart, double viewWidth)
{
    double span = 2 * longestPart;
    if (!zoom)
        return std::max(span, viewWidth);
    if (span == 0)
        span = kCaptureZoomLongestSeconds;
    return std::clamp(span, kCaptureZoomShortestSeconds, kCaptureZoomLongestSeconds);
}

}  // namespace

void MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(Time_Line__& timeline, SInt32 force_to_end)
{
    const bool zoom = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("zoom_timeline_during_capture"));
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!movie)
        return;
    auto& state = timeline.window_state();
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double span = Capture_View_Target_Span(
        zoom, Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time")), end - start);
    const bool atEnd = force_to_end || std::abs(end - timeline.c_FAKE_Source_Movie_DURATION_secs()) <= kCaptureLiveEndSeconds;
    const double recorded = std::max(timeline.c_FAKE_Source_Movie_DURATION_secs(), CAPTURE_HD__Get_Total_Capture_Time());
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(recorded);
    if (!atEnd)
        return;   // the user looks back: only the recorded length grows

    state.c_dont_move_movie = 1;
    double excess = recorded - start - span;
    if (excess > 1)
        excess = std::max(excess / 10, 1.0);
    if (zoom && excess > 0)
        start += excess;   // shrinks towards the target span a step at a time
    const double scale = GetMovieTimeScale(movie);
    const double last = (scale > 0 ? GetMovieDuration(movie) / scale : 0) - kCaptureLiveEndSeconds;
    play = scale > 0 ? GetMovieTime(movie, nullptr) / scale : 0;
    const bool playing = GetMovieRate(movie) != 0;
    if (playing && play < start - 1) {
        start -= 1;
    } else if (!playing && play <= start - kCaptureLiveEndSeconds) {
        play = last;
        SetMovieTimeValue(movie, static_cast<TimeValue>(last * scale));
    }
    start = std::max(std::min(start, last), 0.0);
    end = recorded;
    timeline.Set_Movie_Times(start, play, end, 1);
    timeline.MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();
}

SInt32 Get_Position_of_time_line_Cursor(Time_Line__& timeline, double& fraction)
{
    fraction = 0;
    if (timeline.is_closing() || !timeline.Get_Source_QuickTime_Movie())
        return 0;
    const bool greenMarker = handleGreenTabMarker(timeline) != 0;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    Stop_Attached_Movie_if_end_of_selected_instance_for_POST_CODE_LABELING_is_passed(timeline);
    if (!greenMarker && Tab_Strip_Loop_Holds_Play_Head(timeline)) {
        double low = timeline.c_loop_marker_a_secs(), high = timeline.c_loop_marker_b_secs();
        if (low > high)
            std::swap(low, high);
        if (play > high || play < low) {
            play = std::clamp(play, low, high);
            TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
        }
    }
    return static_cast<SInt32>(Get_Timeline_Cursor_X_Position_given_Time(timeline, play, fraction));
}

SInt32 Scroll_right_if_playing_or_Stop_if_finished(Time_Line__& timeline, double fraction)
{
    auto& state = timeline.window_state();
    static bool guard = false;
    if (state.c_instance_play_stop_secs != 0)
        return 0;
    if (fraction == state.c_follow_last_proportion)
        return 0;
    state.c_follow_last_proportion = fraction;
    QTMovie* qtMovie = sourceQTMovie(timeline);
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (guard || !movie)
        return 0;

    const bool wasPlaying = GetMovieRate(movie) != 0;
    if (wasPlaying) {
        state.c_follow_stopped_count = 0;
        state.c_follow_saw_playing = 1;
    } else if (state.c_follow_stopped_count < kFinished) {
        state.c_follow_stopped_count = std::min(state.c_follow_stopped_count + 1, kStoppedCountLimit);
        if (state.c_follow_stopped_count > kStoppedCallsBeforeIdle)
            return 0;
    } else {
        return 0;
    }

    TimeValue segmentStart = 0, segmentDuration = 0;
    GetMovieActiveSegment(movie, &segmentStart, &segmentDuration);
    if (segmentStart < 0) {
        segmentStart = 0;
        segmentDuration = GetMovieDuration(movie);
    }
    if (GetMovieTime(movie, nullptr) != static_cast<SInt64>(segmentStart) + segmentDuration)
        return 0;

    double start = 0, play = 0, end = 0;
    if (QTMovie_KQMovieControllerAdditions::kq_movieLoop(qtMovie)) {
        guard = true;
        StopMovie(movie);
        timeline.Get_Movie_Times(start, play, end);
        play = start;
        timeline.Set_Movie_Times(start, play, end, 1);
        timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
        StartMovie(movie);
        guard = false;
        state.c_follow_saw_playing = 1;
        state.c_stopped_at_end_while_playing = 0;
        return 1;
    }

    guard = true;
    StopMovie(movie);
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, Get_Position_of_time_line_Cursor(timeline, fraction));
    timeline.Get_Movie_Times(start, play, end);
    const double duration = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    const bool moreToPlay = duration > end || duration > play;
    if (!moreToPlay)
        state.c_follow_stopped_count = kFinished;
    pageRightLater(timeline, moreToPlay && !timeline.is_capturing());
    guard = false;
    if (state.c_follow_saw_playing)
        state.c_stopped_at_end_while_playing = 1;
    state.c_follow_saw_playing = 0;
    return 0;
}

void Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(UInt32 now)
{
    if (now != 0 && now - gLastIdleFollowTick < 2)
        return;
    gLastIdleFollowTick = platform::clock().ticks();
    for (WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW); window;
         window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW)) {
        Time_Line__* timeline = Class_TiLi(window);
        Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
        if (!movie)
            continue;
        const TimeValue time = GetMovieTime(movie, nullptr);
        if (time == timeline->window_state().c_last_idle_movie_time && timeline->window_state().c_playhead_placed_once)
            continue;
        timeline->window_state().c_last_idle_movie_time = time;
        timeline->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(0);
    }
}

void CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(Time_Line__& timeline, double needed, double timeout)
{
    constexpr double kEventWaitSeconds = 0.05;
    const auto movieSeconds = [&timeline] {
        Movie movie = timeline.Get_Source_QuickTime_Movie();
        const TimeScale scale = movie ? GetMovieTimeScale(movie) : 0;
        return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0.0;
    };
    if (!timeline.Get_Source_QuickTime_Movie() || movieSeconds() >= needed)
        return;
    const double started = platform::clock().uptimeSeconds();
    CAPTURE_HD__Signal_Part_Update(1);
    platform::developerLog(platform::LogLevel::Note, "timeline/view_follow", "Updating available movie");
    while (timeline.Get_Source_QuickTime_Movie() && movieSeconds() < needed && platform::clock().uptimeSeconds() - started < timeout)
        core::handleNextEvent(kEventWaitSeconds);
}

OSErr CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(Time_Line__& timeline, double needed)
{
    constexpr double kReferenceWaitSeconds = 5;
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    const bool capturing = g_CAPTURING_HD && CAPTURE_HD__Get_Capture_Target_Window() == timeline.window_ref();
    if ((!capturing && !timeline.follows_share_file()) || !source || !source->qt_movie) {
        platform::developerLog(platform::LogLevel::Note, "timeline/view_follow", "NOT CAPTURING or timeline SHARING");
        return noErr;
    }
    if (needed <= timeline.capture_reference_movie_seconds())
        return noErr;
    timeline.CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(needed, kReferenceWaitSeconds);
    const CFStringRef text = timeline.c_file_ref__linked_Movie().url_path_cf;
    const auto url = CFRef<CFURLRef>::adopt(text ? CFURLCreateWithString(nullptr, text, nullptr) : nullptr);
    const std::optional<std::string> path = url ? core::files::utf8Path(url.get()) : std::nullopt;
    QTMovie& movie = *source->qt_movie;
    CFErrorRef failure = nullptr;
    const auto file = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.value_or(std::string())));
    if (!path || !movie.writeToFile_withAttributes_error(file.get(), nullptr, &failure)) {
        const auto error = CFRef<CFErrorRef>::adopt(failure);
        const OSErr code = error ? static_cast<OSErr>(CFErrorGetCode(error.get())) : static_cast<OSErr>(fnfErr);
        std::fprintf(stderr, "error save as reference: %d\n", static_cast<int>(code));
        return code;
    }
    const QTTime duration = movie.duration();
    timeline.set_capture_reference_movie_seconds(duration.timeScale > 0 ? static_cast<double>(duration.timeValue) / duration.timeScale : 0);
    return noErr;
}
