#include "full_screen_coding.h"

#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_functions.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/window_types.h"
#include "moviemaking/making/movies_from_rows.h"
#include "movie/source_movie.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

#include <optional>

double g_FULL_SCREEN_CODING__ON = 0.0;

namespace {

constexpr SInt32 kLabelCodingMode = 2;

// What Stop needs of the coded timeline: its source movie window and the view before coding.
struct CodedView {
    WindowRef sourceMovieWRef = nullptr;
    double startSecs = 0;
    double endSecss = 0;
    double initialActiveDuration = 0;
};

std::optional<CodedView>& codedView()
{
    static std::optional<CodedView> view;
    return view;
}

bool codeWindowVisible()
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_FB(window);
        if ((type == CODE_INPUT_WINDOW || type == CODE_WINDOW_2) && window->isVisible())
            return true;
    }
    return false;
}

double durationSecs(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
}

}  // namespace

std::pair<double, double> KQFullScreenCodingViewAround(double startSecs, double endSecs, double width, double play)
{
    if (startSecs > play) {
        startSecs = play;
        endSecs = play + width;
    }
    if (endSecs < play) {
        endSecs = play;
        startSecs = play - width;
    }
    return {startSecs, endSecs};
}

SInt32 FULL_SCREEN_CODING__Start()
{
    if (!codeWindowVisible()) {
        Msg(PSTR("Please open a code input window."));
        return 0;
    }
    const WindowRef window = Front_Window_Of_Type(SOURCE_MOVIE_WINDOW);
    if (!window) {
        Msg(PSTR("Could not find a Timeline movie."));
        return 0;
    }
    Source_Movie* source = Source_Movie_of_Window(window);
    Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners);
    if (!source || !source->qt_movie || !timeline)
        return 0;
    if (timeline->is_capturing()) {
        Msg(PSTR("Cannot use full screen coding while capturing to this timeline."));
        return 0;
    }
    double start = 0;
    double play = 0;
    double end = 0;
    timeline->Get_Movie_Times(start, play, end);
    const Movie movie = source->qt_movie->quickTimeMovie();
    double wholeStart = 0;
    double wholeEnd = durationSecs(movie);
    timeline->Set_Movie_Times(wholeStart, play, wholeEnd, 0);
    timeline->MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();

    g_FULL_SCREEN_CODING__ON = 1.0;
    if (CODING_MODE__Get_Coding_mode_of_front_Code_Window() != kLabelCodingMode)
        KQCodeModeStartForAllCw1AndCW2();
    const WindowRef presented = Present_Movie_of_Window(source->ns_window, window, source->qt_movie.get(), movie, 0);
    NSWindow* presentation = presented ? NSWindow::fromWindowRef(presented) : nullptr;
    if (!presentation)
        return 0;
    codedView() = CodedView{window, start, end, end - start};
    KQFullScreenCodingSetCodeWindowsToAtLeastTheLevelOfTheFullScreenMovieWindow(presentation->level());
    return 0;
}

SInt32 FULL_SCREEN_CODING__Stop()
{
    if (g_FULL_SCREEN_CODING__ON == 0.0)
        return 0;
    g_FULL_SCREEN_CODING__ON = 0.0;
    const std::optional<CodedView> coded = std::exchange(codedView(), std::nullopt);
    if (!coded)
        return 0;
    Time_Line__* timeline = Source_Movie_of_Window(coded->sourceMovieWRef)
                                ? timelineOfWindow(coded->sourceMovieWRef, TimelineReach::partners)
                                : nullptr;
    if (timeline) {
        double start = 0;
        double play = 0;
        double end = 0;
        timeline->Get_Movie_Times(start, play, end);
        auto [narrowStart, narrowEnd] =
            KQFullScreenCodingViewAround(coded->startSecs, coded->endSecss, coded->initialActiveDuration, play);
        timeline->Set_Movie_Times(narrowStart, play, narrowEnd, 0);
        timeline->MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();
        timeline->Ask_Window(kTimelineChangeRedraw);
    }
    KQFullScreenCodingSendAllCodeWindowsBack();
    CODING_MODE__Start_EDIT_Mode_ALL();
    KQCodeWindow2PutAllCodeWindowsIntoMode(CodeWindowModeEdit_XB);
    return 0;
}

