// The movie controller additions of QTMovie.
#include "movie/movie_controller_additions.h"

#include "core/flags.h"
#include "core/window_types.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/source_movie.h"
#include "model/timeline/time_line.h"
#include "ui/window_registry.h"

QTTimeRange QTMovie_KQMovieControllerAdditions::kq_activeSegment(QTMovie* self)
{
    const QTTimeRange whole{QTZeroTime, {0, 1, kQTTimeIsIndefinite}};
    if (!self)
        return whole;
    Movie movie = self->quickTimeMovie();
    const TimeScale scale = GetMovieTimeScale(movie);
    TimeValue start = -1;
    TimeValue duration = 0;
    GetMovieActiveSegment(movie, &start, &duration);
    if (start < 0 || duration < 0 || scale <= 0)
        return whole;
    return QTMakeTimeRange(QTMakeTime(start, scale), QTMakeTime(duration, scale));
}

void QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(QTMovie* self, bool flag)
{
    if (WindowRef window = MOVIE__Movie_Display_Window_of_QTMovie(self))
        MOVIE__Set_Restarting_Flag(window, flag);
}

bool QTMovie_KQMovieControllerAdditions::kq_movieLoop(QTMovie* self)
{
    return self && self->loops();
}

void QTMovie_KQMovieControllerAdditions::setKq_movieLoop(QTMovie* self, bool flag)
{
    if (!self)
        return;
    g_PREFERENCE_option_LOOP_ON = flag ? 1 : 0;
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_F(window);
        if (type == TIMELINE_WINDOW) {
            auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
            if (timeline && MOVIE__Movies_of_Window(window->windowRef_()).qtMovie == self)
                timeline->changed_since_save = 1;
        } else if (type == SOURCE_MOVIE_WINDOW) {
            Source_Movie* source = Source_Movie_of_Window(window->windowRef_());
            if (source && source->qt_movie.get() == self) {
                source->c_loop = flag ? 1 : 0;
                self->setLoops(flag);
            }
        }
    }
    self->setLoops(flag);
}

void QTMovie_KQMovieControllerAdditions::kq_pause(QTMovie* self)
{
    if (!self)
        return;
    setKq_restartingFlag(self, false);
    self->stop();
}

void QTMovie_KQMovieControllerAdditions::kq_play(QTMovie* self)
{
    if (!self)
        return;
    self->setRate(static_cast<float>(Fix2X(GetMoviePreferredRate(self->quickTimeMovie()))));
    setKq_restartingFlag(self, true);
}

bool QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(QTMovie* self)
{
    if (!self)
        return false;
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
            continue;
        const Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_());
        if (display && display->full_Screen && display->qt_Movie_MD.get() == self)
            return true;
    }
    return false;
}

void QTMovie_KQMovieControllerAdditions::kq_toggleFullScreenMode(QTMovie* self)
{
    if (kq_isInFullScreenMode(self))
        FULL_SCREEN__Exit_Presentation();
    else if (self)
        FULL_SCREEN__Present_Movie(self, self->quickTimeMovie(), 0);
}
