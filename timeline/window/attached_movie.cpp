// Starting, stopping and preparing a timeline's source movie, and bringing the time bar, play-head
// line and scroll bars up to date after the view or the movie time changed.
#include "timeline/window/attached_movie.h"

#include "model/timeline/time_line.h"

#include "codewindow/legacy/code_input_modes.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/clock.h"
#include "platform/media/movie.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/toolbar_speed.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/view_follow.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kNearTheViewEnd = 0.01;   // of the view's width

QTMovie* sourceQTMovie(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

UInt32 gLastSimpleUpdateTick = 0;

}  // namespace

void Start_Attached_Movie(Time_Line__& timeline)
{
    QTMovie* qtMovie = sourceQTMovie(timeline);
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (!movie)
        return;
    if (MOVIE__Is_Movie_Playing(qtMovie, movie)) {
        Set_All_Movie_Speeds();
        return;
    }
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    if (QTMovie_KQMovieControllerAdditions::kq_movieLoop(qtMovie) && end - play < (end - start) * kNearTheViewEnd) {
        StopMovie(movie);
        Set_Movie_Control_To_Seconds(timeline, start);
        Allow_progress_Movie_TimeBar_Current_Time(timeline, 1, 1);
    }
    StartMovie_with_PreRoll(movie);
}

void Stop_Attached_Movie(Time_Line__& timeline)
{
    QTMovie* qtMovie = sourceQTMovie(timeline);
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (!movie || !MOVIE__Is_Movie_Playing(qtMovie, movie))
        return;
    // A fast play runs on the movie's board, which must stop it.
    if (KQMovieBoard* board = KQMovieBoard::cachedMovieBoardWithQTMovie(qtMovie))
        board->pause();
    else
        StopMovie(movie);
}

SInt32 Prepare_Attached_Movie_To_Start(Time_Line__& timeline, SInt32 keep_in_place)
{
    if (Front_CODE_INPUT_window_is_in_MODE(3))
        return 0;
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (!source || !source->qt_movie)
        return -1;
    NSWindow* movieWindow = source->ns_window;
    if (!keep_in_place && NSWindow::isLive(movieWindow)) {
        Bring_Timeline_Source_Window_Pair_Forward(timeline.window_ref());
        // A movie window partly off its screen is moved fully onto it.
        if (WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(movieWindow, source->window_ref) == 1)
            Bring_Timeline_Source_Window_Pair_Forward(timeline.window_ref());
    }
    if (NSWindow::isLive(movieWindow) && movieWindow->isMiniaturized())
        movieWindow->deminiaturize();
    return 0;
}

void Set_Movie_Control_To_Seconds(Time_Line__& timeline, double seconds)
{
    QTMovie* qtMovie = timeline.is_closing() ? nullptr : sourceQTMovie(timeline);
    const QTTime now = qtMovie ? qtMovie->currentTime() : QTTime{};
    if (now.timeScale <= 0)
        return;
    qtMovie->setCurrentTime(QTMakeTime(std::llround(seconds * now.timeScale), now.timeScale));
}

void Allow_progress_Movie_TimeBar_Current_Time(Time_Line__& timeline, SInt32 placement_mode, SInt32 current_time_mode)
{
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(placement_mode);
    Rect ignored{};
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(timeline, ignored, current_time_mode);
}

void MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (Movie movie = timeline.Get_Source_QuickTime_Movie())
        MoviesTask(movie, 0);
    bool made_context = false;
    if (NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context)) {
        timeline.PLAY_HEAD__Draw_TIME_bar_with_Times();
        Draw_TimeLine_CodeWindow_Area(timeline, 0);
        timeline.Draw_Scroll_Bars();
        Draw_Sliding_Part_Zoom_Control(timeline);
        NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    }
    double fraction = 0;
    if (const SInt32 x = Get_Position_of_time_line_Cursor(timeline, fraction); x != state.c_last_playhead_x)
        PLAY_HEAD__Position_Timeline_Cursor_window(timeline, x);
    state.c_dont_move_movie = 0;
}

void ShowPlayhead(Time_Line__& timeline)
{
    NSWindow__no_display_event_YL* line = timeline.window_state().c_LINE_CURSOR__ns_Window;
    if (!line || !NSWindow::isLive(line) || !NSWindow::isLive(timeline.ns_window()))
        return;
    line->orderFront();
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    line->setAlphaValue(1);
    PLAY_HEAD__Draw_window_Contents(timeline);
    if (line->parentWindow() != timeline.ns_window())
        timeline.ns_window()->addChildWindow_ordered(line, NSWindowAbove);
}

void Simple_Update_Time_Bar_and_Movies_OR_Idle_if_capturing(UInt32 minimum_ticks)
{
    const UInt32 now = platform::clock().ticks();
    if (now - gLastSimpleUpdateTick >= minimum_ticks)
        gLastSimpleUpdateTick = now;
}

double Get_Movie_Time_of_Front_Timeline()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return 0;
    double start = 0, play = 0, end = 0;
    timeline->Get_Movie_Times(start, play, end);
    return play;
}

void DoMenu_Movie_Time_of_Front_Timeline()
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, ": %.2f", Get_Movie_Time_of_Front_Timeline());
    const auto text = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, translatedMessage(CFSTR("Front timeline movie time")).get()));
    CFStringAppend(text.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(seconds)).get());
    Msg_cf(text.get());
}
