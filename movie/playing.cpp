// Starting, stopping, rates, looping, the front-movie commands, active segments and play hints.
#include "movie/playing.h"

#include "model/capture/legacy_capture_state.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/movie_display_state.h"
#include "movie/movie_handles.h"
#include "movie/movie_info.h"
#include "movie/movie_board.h"
#include "movie/movie_control.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

Movie g_FAKE_FAST_MOVIE_PLAY___movie_is_currently_fake_playing = nullptr;

const CFStringRef KQMovieDisplayTimeTickNotification = CFSTR("KQMovieDisplayTimeTickNotification");

namespace {

constexpr double kNearStart = 0.1;
constexpr float kFastestRate = 4;
constexpr SInt32 kSingleFieldMinimumHeight = 288;
constexpr double kSynchroniseEventWait = 0.001;

constexpr UInt16 kKeyboardEvents = (1 << 3) | (1 << 5);   // key-downs and auto-repeats

void flushKeyboardEvents()
{
    FlushEvents_(kKeyboardEvents, 0);
}

float preferredRate(QTMovie* qtMovie)
{
    return static_cast<float>(Fix2X(GetMoviePreferredRate(qtMovie->quickTimeMovie())));
}

// The rate of the movie's live board, else of the movie.
float playRate(QTMovie* qtMovie)
{
    if (KQMovieBoard* board = KQMovieBoard::cachedMovieBoardWithQTMovie(qtMovie))
        return board->rate();
    return qtMovie->rate();
}

bool frontMovie(QTMovie*& qtMovie, Movie& movie)
{
    NSWindow* nsWindow = nullptr;
    WindowRef window = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
    return qtMovie != nullptr;
}

// The first video track that has a duration.
Track firstVideoTrack(Movie movie)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if ((type == VideoMediaType || type == MPEGMediaType) && GetTrackDuration(track) != 0)
            return track;
    }
    return nullptr;
}

}  // namespace

void QTMovie_play::kqSetRateOrPlay(QTMovie* self, float rate)
{
    if (!self)
        return;
    if (rate == 1) {
        self->play();
    } else if (rate == 0) {
        self->stop();
    } else if (KQMovieBoard* board = KQMovieBoard::cachedMovieBoardWithQTMovie(self)) {
        board->setRate(rate);
    } else {
        self->setRate(rate);
    }
}

SInt32 MOVIE__start_QT(QTMovie* qtMovie)
{
    if (!qtMovie)
        return -1;
    QTMovie_play::kqSetRateOrPlay(qtMovie, preferredRate(qtMovie));
    return 0;
}

SInt32 MOVIE__start(Movie movie)
{
    if (QTMovie* qtMovie = movie ? QTMOVIE__get_partner_from_class(movie) : nullptr)
        MOVIE__start_QT(qtMovie);
    return 0;
}

SInt32 StartMovie_(Movie movie)
{
    if (!movie)
        return 1;
    if (GetMovieDuration(movie) < 1)
        return -1;
    WindowRef window = nullptr;
    if (MOVIE__Get_Window_from_Movie(movie, window) == 0)
        MOVIE__start(movie);
    else
        StartMovie(movie);
    return 0;
}

SInt32 StartMovie_with_PreRoll(Movie movie)
{
    return StartMovie_(movie);
}

SInt32 Start_Movie_during_Capture(Movie movie)
{
    if (movie)
        StartMovie(movie);
    return 0;
}

Boolean MOVIE__Is_Movie_Playing(Movie movie)
{
    if (QTMovie* partner = movie ? QTMOVIE__get_partner_from_class(movie) : nullptr)
        return playRate(partner) != 0;
    if (!movie)
        return false;
    if (g_CAPTURING)
        return GetMovieRate(movie) != 0;
    return movie == g_FAKE_FAST_MOVIE_PLAY___movie_is_currently_fake_playing || GetMovieRate(movie) != 0;
}

Boolean MOVIE__Is_Movie_Playing(QTMovie* qtMovie, Movie movie)
{
    if (qtMovie)
        return playRate(qtMovie) != 0;
    return movie ? MOVIE__Is_Movie_Playing(movie) : false;
}

Boolean MOVIE__Is_Movie_Playing_during_Capture(Movie movie)
{
    if (!movie)
        return false;
    if (QTMovie* partner = QTMOVIE__get_partner_from_class(movie))
        return partner->rate() != 0;
    return GetMovieRate(movie) != 0;
}

Boolean MOVIE__Is_Front_Movie_Window_Playing()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!FrontWindow() || !Get_Front_Movie_Window_and_Movie(window, movie) || !movie)
        return false;
    return MOVIE__Is_Movie_Playing(movie);
}

bool allowLoopingBackToTheStartOfTheMovie()
{
    return g_PREFERENCE_option_LOOP_ON != 0;
}

bool allowLoopingBackToTheStartOfTheMovie(QTMovie* qtMovie)
{
    if (KQGetMovieLoopingState(qtMovie))
        return true;
    WindowRef window = nullptr;
    if (!qtMovie || MOVIE__Get_Window_from_Movie(qtMovie->quickTimeMovie(), window) != 0)
        return false;
    if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
        return false;
    return !MOVIE__Is_Full_Screen_Display(window);
}

Boolean KQGetMovieLoopingState(QTMovie* qtMovie)
{
    return qtMovie && qtMovie->loops();
}

void KQSetMovieLoopingState(QTMovie* qtMovie, Boolean loops)
{
    if (qtMovie)
        qtMovie->setLoops(loops);
}

SInt32 Movie_Play_Forwards()
{
    flushKeyboardEvents();
    QTMovie* qtMovie = nullptr;
    Movie movie = nullptr;
    if (!frontMovie(qtMovie, movie) || !movie)
        return 0;
    if (GetMovieTime_Seconds(movie) < kNearStart)
        QTMovie_play::kqSetRateOrPlay(qtMovie, 0);
    if (MOVIE__Is_Movie_Close_To_end(movie, 0))
        qtMovie->gotoBeginning();
    const float rate = playRate(qtMovie);
    if (rate != 0) {
        QTMovie_play::kqSetRateOrPlay(qtMovie, std::min(rate + 1, kFastestRate));
    } else {
        MOVIE__start_QT(qtMovie);
        flushKeyboardEvents();
    }
    return 0;
}

SInt32 Movie_Play_Backwards()
{
    flushKeyboardEvents();
    QTMovie* qtMovie = nullptr;
    Movie movie = nullptr;
    if (!frontMovie(qtMovie, movie))
        return 0;
    if (!movie || GetMovieTime_Seconds(movie) < kNearStart) {
        QTMovie_play::kqSetRateOrPlay(qtMovie, 0);
        qtMovie->gotoEnd();
    }
    const float rate = playRate(qtMovie);
    QTMovie_play::kqSetRateOrPlay(qtMovie, rate != 0 ? std::max(rate - 1, -kFastestRate) : -1);
    return 0;
}

SInt32 Movie_Stop()
{
    flushKeyboardEvents();
    MOVIE__Stop_All_Movies();
    flushKeyboardEvents();
    return 0;
}

SInt32 QTMOVIE__Change_Front_Movie_Volume(double step)
{
    QTMovie* qtMovie = nullptr;
    Movie movie = nullptr;
    if (frontMovie(qtMovie, movie))
        qtMovie->setVolume(static_cast<float>(std::clamp(qtMovie->volume() + step, 0.0, 1.0)));
    return 0;
}

SInt32 GetMovieActiveSegment_(Movie movie, TimeValue* start, TimeValue* duration)
{
    if (!movie)
        return -1;
    TimeValue segmentStart = -1;
    TimeValue segmentDuration = 0;
    GetMovieActiveSegment(movie, &segmentStart, &segmentDuration);
    if (segmentStart == -1) {
        segmentStart = 0;
        segmentDuration = GetMovieDuration(movie);
    }
    if (start)
        *start = segmentStart;
    if (duration)
        *duration = segmentDuration;
    return 0;
}

SInt32 SetMovieActiveSegment_(Movie movie, TimeValue start, TimeValue duration)
{
    if (!movie)
        return -1;
    const TimeValue total = GetMovieDuration(movie);
    if (start > 0 || (start != -1 && duration < total)) {
        if (start + duration > total) {
            duration = std::max<TimeValue>(total - start, 0);
            Bug(CFSTR("SetMovieActiveSegment_: segment cut at the end of the movie"));
        }
        if (start < total)
            SetMovieActiveSegment(movie, start, duration);
    } else {
        SetMovieActiveSegment(movie, -1, 0);
    }
    return 0;
}

SInt32 Set_Play_Hints(Movie movie, Boolean on, long hint)
{
    if (!movie)
        return -1;
    if (hint == hintsSingleField) {
        SInt32 width = 0;
        SInt32 height = 0;
        GetTrackSourceDimensions(firstVideoTrack(movie), &width, &height);
        if (height <= kSingleFieldMinimumHeight)
            return 0;
    }
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (GetTrackMediaType(track) == VideoMediaType)
            SetTrackMediaPlayHints(track, on ? hint : 0, hint);
    }
    return 0;
}

SInt32 Set_Play_Hints_Single_Field(Movie movie, Boolean on)
{
    return Set_Play_Hints(movie, on, hintsSingleField);
}

SInt32 Set_Play_Hints_High_Quality(Movie movie, Boolean on)
{
    return Set_Play_Hints(movie, on, hintsHighQuality);
}

SInt32 MOVIE__Set_Play_Hints_for_Preferences(QTMovie* qtMovie, Movie movie)
{
    if (!qtMovie && !movie)
        return 0;
    const Boolean singleField = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("use_single_field"));
    const Boolean deinterlace = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace"));
    if (movie) {
        Set_Play_Hints_Single_Field(movie, singleField);
        Set_Play_Hints(movie, deinterlace, hintsDeinterlaceFields);
    }
    Set_Play_Hints_High_Quality(movie, false);
    return 0;
}

SInt32 QTMOVIE__Set_Full_Screen_Movie_to_Quality_and_Field_to_Preferences(QTMovie* qtMovie, Movie movie)
{
    if (qtMovie || movie)
        MOVIE__Set_Play_Hints_for_Preferences(qtMovie, movie);
    return 0;
}

Boolean Is_There_an_Instance_Movie_with_same_time_as_last_time_checked_and_not_playing()
{
    bool unchanged = false;
    for (NSWindow* window : NSWindow::windows()) {
        Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_());
        if (!display)
            continue;
        const double now = display->q_Movie_MD ? GetMovieTime(display->q_Movie_MD, nullptr) : 0;
        unchanged = unchanged || now == display->last_Seen_Time;
        display->last_Seen_Time = now;
    }
    return unchanged;
}

NSWindow* KQGetFrontFullScreenMovieWindow()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (windowType_FB(window) != MOVIE_DISPLAY_WINDOW)
            continue;
        if (MOVIE__Is_Full_Screen_Display(window->windowRef_()))
            return window;
    }
    return nullptr;
}

void KQSetMovieWasStartedManually(NSWindow* window, bool flag)
{
    WindowRef ref = window ? window->windowRef_() : nullptr;
    if (!ref) {
        Movie movie = nullptr;
        QTMovie* qtMovie = nullptr;
        ref = MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(movie, qtMovie);
    }
    if (Time_Line__* timeline = timelineOfWindow(ref, TimelineReach::partners))
        timeline->set_c_movie_started_manually(flag ? 1 : 0);
}

double KQFrontFullScreenMovieTime()
{
    NSWindow* window = KQGetFrontFullScreenMovieWindow();
    const MovieWindowMovies shown = MOVIE__Movies_of_Window(window ? window->windowRef_() : nullptr);
    return shown.hasObject ? MOVIE__Get_Current_Time_Seconds(shown.qtMovie, shown.movie) : 0;
}

void KQSynchronizeFullScreenMovieWithInstanceMovieTime(NSWindow* window)
{
    static bool sg_synchronising = false;
    NSWindow* fullScreen = KQGetFrontFullScreenMovieWindow();
    if (!window || !fullScreen || fullScreen == window || sg_synchronising)
        return;
    sg_synchronising = true;
    Movie_Display_State* source = Movie_Display_State_of_Window(window->windowRef_());
    if (source && source->qt_Movie_MD) {
        source->dont_Drag_Movie = true;
        const QTTime time = source->qt_Movie_MD->currentTime();
        for (int pass = 0; pass < 2; ++pass) {
            Movie_Display_State* target = Movie_Display_State_of_Window(fullScreen->windowRef_());
            if (!target || !target->qt_Movie_MD)
                break;
            target->qt_Movie_MD->setCurrentTime(time);
            core::handleNextEvent(kSynchroniseEventWait);
            if (!NSWindow::isLive(fullScreen) || !NSWindow::isLive(window))
                break;
        }
        if (NSWindow::isLive(window))
            source->dont_Drag_Movie = false;
    }
    sg_synchronising = false;
}
