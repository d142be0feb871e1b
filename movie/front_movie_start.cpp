// Starting the front movie, the close-to-end test and the hold-to-play single-frame command.
#include "movie/front_movie_start.h"

#include "core/drawing_host.h"
#include "core/event_pump.h"
#include "core/window_services.h"
#include "core/input_state.h"
#include "core/time.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "movie/movie_info.h"
#include "movie/movie_control.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <cmath>

namespace {

constexpr double kCloseToEnd = 0.1;
constexpr double kSingleFrameHold = 0.25;
constexpr SInt32 kKeyL = 37;
constexpr SInt32 kKeyJ = 38;
constexpr double kEventWait = 0.01;

bool isShownInSourceMovieWindow(Movie movie)
{
    WindowRef window = nullptr;
    return MOVIE__Get_Window_from_Movie(movie, window) == 0 && windowType_F(window) == SOURCE_MOVIE_WINDOW;
}

bool sg_single_frame_running = false;

}  // namespace

SInt32 MOVIE__Is_Movie_Close_To_end(Movie movie, long wholeMovieOnly)
{
    if (!movie)
        return 0;
    const double scale = GetMovieTimeScale(movie);
    if (scale <= 0)
        return 0;
    const double now = GetMovieTime(movie, nullptr);
    double end = GetMovieDuration(movie);
    if (wholeMovieOnly == 0) {
        TimeValue start = 0;
        TimeValue duration = 0;
        GetMovieActiveSegment_(movie, &start, &duration);
        end = static_cast<double>(start) + duration;
    }
    return (end - now) / scale < kCloseToEnd ? 1 : 0;
}

void MOVIE__Start_Movie_with_restart(QTMovie* qtMovie, Movie movie)
{
    if (!qtMovie) {
        MOVIE__Start_Movie_with_restart(movie);
        return;
    }
    Movie own = qtMovie->quickTimeMovie();
    const bool mayLoop = allowLoopingBackToTheStartOfTheMovie(qtMovie);
    if (mayLoop && MOVIE__Is_Movie_Close_To_end(own, 0)) {
        if (!isShownInSourceMovieWindow(own)) {
            MOVIE__Stop_All_Movies();
            qtMovie->gotoBeginning();
        }
    }
    if (!MOVIE__Is_Movie_Close_To_end(own, 0) || mayLoop)
        MOVIE__start_QT(qtMovie);
}

void MOVIE__Start_Movie_with_restart(Movie movie)
{
    if (!movie || !FrontWindow())
        return;
    if (MOVIE__Is_Movie_Close_To_end(movie, 0) &&
        (allowLoopingBackToTheStartOfTheMovie() || !isShownInSourceMovieWindow(movie))) {
        MOVIE__Stop_All_Movies();
        GoToBeginningOfMovie(movie);
    }
    if (!MOVIE__Is_Movie_Playing(movie))
        StartMovie_(movie);
}

SInt32 Prepare_and_Start_Front_Movie(long)
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie) || !movie)
        return 0;
    if (windowType_F(window) == MOVIE_DISPLAY_WINDOW && MOVIE__Is_Movie_Close_To_end(movie, 0)) {
        MOVIE__Stop(window, 3);
        GoToBeginningOfMovie(movie);
    }
    if (windowType_F(window) == SOURCE_MOVIE_WINDOW) {
        Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners);
        if (timeline && timeline->Prepare_Attached_Movie_To_Start(1) != 0)
            return -1;
    }
    MOVIE__Start_Movie_with_restart(qtMovie, movie);
    return 0;
}

Movie Get_next_Movie(Movie movie, WindowRef& window)
{
    bool passedGiven = movie == nullptr;
    for (NSWindow* candidate : NSWindow::windows()) {
        WindowRef ref = candidate->windowRef_();
        if (!MOVIE__Is_Movie_Window_Type(windowType_F(ref)))
            continue;
        const Movie shown = MOVIE__Movies_of_Window(ref).movie;
        if (passedGiven) {
            window = ref;
            return shown;
        }
        passedGiven = shown == movie;
    }
    window = nullptr;
    return nullptr;
}

SInt32 MOVIE__Set_Play_Hints__(Movie movie)
{
    WindowRef window = nullptr;
    if (MOVIE__Get_Window_from_Movie(movie, window) == 0)
        MOVIE__Set_Play_Hints_for_Preferences(MOVIE__Movies_of_Window(window).qtMovie, movie);
    return 0;
}

SInt32 Do_Custom_StartUp_for_Movie_Window_from_Movie_Controller_Intercept(WindowRef window)
{
    if (!window || !NSWindow::fromWindowRef(window))
        return -1;
    const SInt32 type = windowType_F(window);
    if (type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW) {
        if (Movie movie = MOVIE__Movies_of_Window(window).movie)
            MOVIE__Set_Play_Hints__(movie);
    }
    return 0;
}

SInt32 KQMovieDoesItExist(QTMovie* qtMovie, Movie movie)
{
    return qtMovie || movie ? 1 : 0;
}

void KQMovieSetPreferredRate(QTMovie* qtMovie, float rate)
{
    if (!qtMovie)
        return;
    Movie movie = qtMovie->quickTimeMovie();
    if (GetMoviePreferredRate(movie) == X2Fix(rate))
        return;
    qtMovie->setEditable(true);
    SetMoviePreferredRate(movie, X2Fix(rate));
}

void KQMovieSetPreferredRateToDefault(QTMovie* qtMovie)
{
    KQMovieSetPreferredRate(qtMovie, 1.0f);
}

SInt32 Play_Front_Movie_single_frame_forwards_or_backwards(SInt32 direction)
{
    if (sg_single_frame_running)
        return 0;
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie) || !qtMovie || !movie)
        return 0;
    sg_single_frame_running = true;
    SInt32 key = Get_Key_Down_Now();
    double movieTime = GetMovieTime_Seconds(movie);
    double clock = Secs();
    QTMovie_play::kqSetRateOrPlay(qtMovie, static_cast<float>(direction));
    for (;;) {
        core::handleNextEvent(kEventWait);
        if (!NSWindow::fromWindowRef(window))
            break;
        const SInt32 down = Get_Key_Down_Now();
        if (down == key && key >= 0) {
            movieTime = GetMovieTime_Seconds(movie);
            clock = Secs();
        } else if (down == kKeyJ || down == kKeyL) {
            direction = down == kKeyJ ? -1 : 1;
            QTMovie_play::kqSetRateOrPlay(qtMovie, 0);
            key = down;
            movieTime = GetMovieTime_Seconds(movie);
            clock = Secs();
            QTMovie_play::kqSetRateOrPlay(qtMovie, static_cast<float>(direction));
            continue;
        }
        if (std::fabs(GetMovieTime_Seconds(movie) - movieTime) > kSingleFrameHold || Secs() - clock > kSingleFrameHold) {
            QTMovie_play::kqSetRateOrPlay(qtMovie, 0);
            break;
        }
    }
    FlushEvents_((1 << 3) | (1 << 5), 0);
    sg_single_frame_running = false;
    return 0;
}
