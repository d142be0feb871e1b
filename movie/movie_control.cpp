// Finding the movie to act on and stopping and starting movies across the movie windows.
#include "movie/movie_control.h"

#include "model/capture/legacy_capture_state.h"
#include "core/cocoa_support.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/playing.h"
#include "movie/movie_box.h"
#include "movie/movie_display_state.h"
#include "movie/movie_view.h"
#include "movie/source_movie.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

WindowRef g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
Movie g_KEYBOARD_CONTROL_preferred_movie = nullptr;
SInt32 g_suspend_Stop_Movie = 0;
SInt32 g_FAKE_FAST_MOVIE_PLAY___stop_now = 0;

namespace {

MovieWindowMovies movieDisplayMovies(WindowRef window)
{
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    if (!display)
        return {};
    return {window, display->qt_Movie_MD.get(), display->q_Movie_MD, true};
}

SInt32 floatingDialogVariation(WindowRef window)
{
    auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr_BASE(window, FLOATING_DIALOG_WINDOW));
    return dialog ? dialog->variation : -1;
}

// The Carbon window list, front to back.
std::vector<WindowRef> carbonWindows()
{
    std::vector<WindowRef> list;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        list.push_back(window);
    return list;
}

void choosePreferred(WindowRef window, Movie movie)
{
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = window;
    g_KEYBOARD_CONTROL_preferred_movie = movie;
}

// Answers the window with the movies found, remembering it as the preferred one when asked.
WindowRef choose(WindowRef window, const MovieWindowMovies& found, Movie& movie, QTMovie*& qtMovie, bool preferred)
{
    movie = found.movie;
    qtMovie = found.qtMovie;
    if (preferred)
        choosePreferred(window, movie);
    return window;
}

// The text and search windows that take the keyboard themselves.
bool takesKeyboard(SInt32 type)
{
    switch (type) {
    case 10: case 14: case 16: case 17: case 18: case 20:
    case 119: case 122: case 127: case 129: case 146:
        return true;
    default:
        return false;
    }
}

// Step 5 of the keyboard lookup: the Carbon list front to back.
WindowRef keyboardWindowFromList(Movie& movie, QTMovie*& qtMovie)
{
    for (WindowRef window : carbonWindows()) {
        const SInt32 type = windowType_F(window);
        if (type == FLOATING_DIALOG_WINDOW) {
            if (floatingDialogVariation(window) >= 0 && floatingDialogVariation(window) != 9)
                return nullptr;
            continue;
        }
        if (MOVIE__Is_Movie_Window_Type(type)) {
            const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
            if (found.hasObject)
                return choose(window, found, movie, qtMovie, true);
            continue;
        }
        if (type == TIMELINE_WINDOW) {
            if (!Object_Ptr(window, TIMELINE_WINDOW))
                return nullptr;
            const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
            if (!found.movie)
                continue;
            choose(window, found, movie, qtMovie, true);
            return found.window;
        }
        if (takesKeyboard(type))
            return nullptr;
    }
    return nullptr;
}

// Stops the movie display windows' movies the capture way: source and instance edit movies play on.
void Stop_All_Movies_during_Capture()
{
    for (WindowRef window : carbonWindows()) {
        if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
            continue;
        const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
        MOVIE__Set_Restarting_Flag(window, false);
        if (found.qtMovie)
            found.qtMovie->stop();
    }
    g_FAKE_FAST_MOVIE_PLAY___stop_now = 1;
}

// The first visible window of an accepted type whose object exists, in window order: 1 found,
// 0 none (all outputs null). A timeline answers its source movie window.
template <typename Accepts>
SInt32 firstOrderedMovieWindow(Accepts accepts, NSWindow*& nsWindow, QTMovie*& qtMovie, WindowRef& window, Movie& movie)
{
    nsWindow = nullptr;
    qtMovie = nullptr;
    window = nullptr;
    movie = nullptr;
    for (NSWindow* candidate : NSWindow::orderedWindows()) {
        if (!accepts(candidate))
            continue;
        const MovieWindowMovies found = MOVIE__Movies_of_Window(candidate->windowRef_());
        if (!found.hasObject)
            continue;
        window = found.window;
        nsWindow = NSWindow::fromWindowRef(found.window);
        qtMovie = found.qtMovie;
        movie = found.movie;
        return 1;
    }
    return 0;
}

}  // namespace

bool MOVIE__Is_Movie_Window_Type(SInt32 type)
{
    return type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
}

SInt32 MOVIE__Display_Kind(WindowRef window)
{
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    return display ? display->variation : 0;
}

bool MOVIE__Is_Full_Screen_Display(WindowRef window)
{
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    return display && display->full_Screen;
}

void MOVIE__Set_Restarting_Flag(WindowRef window, bool flag)
{
    if (Movie_Display_State* display = Movie_Display_State_of_Window(window))
        display->restarting_Flag = flag;
}

WindowRef MOVIE__Movie_Display_Window_of_QTMovie(QTMovie* qtMovie)
{
    if (!qtMovie)
        return nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW && movieDisplayMovies(window->windowRef_()).qtMovie == qtMovie)
            return window->windowRef_();
    }
    return nullptr;
}

MovieWindowMovies MOVIE__Movies_of_Window(WindowRef window)
{
    MovieWindowMovies found;
    if (!window)
        return found;
    switch (windowType_F(window)) {
    case SOURCE_MOVIE_WINDOW:
        if (const Source_Movie* source = Source_Movie_of_Window(window)) {
            found = {window, source->qt_movie.get(), nullptr, true};
            found.movie = found.qtMovie ? found.qtMovie->quickTimeMovie() : nullptr;
        }
        return found;
    case TIMELINE_WINDOW: {
        auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
        if (!timeline || !Source_Movie_of_Window(timeline->source_movie_window()))
            return found;
        return MOVIE__Movies_of_Window(timeline->source_movie_window());
    }
    case MOVIE_DISPLAY_WINDOW:
        return movieDisplayMovies(window);
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        if (const MovieViewWindowObject* popup =
                movieViewWindowObject(NSWindow::fromWindowRef(window), INSTANCE_EDIT_POPUP_MOVIE_WINDOW)) {
            found = {window, popup->qtMovie(), nullptr, true};
            found.movie = found.qtMovie ? found.qtMovie->quickTimeMovie() : nullptr;
        }
        return found;
    default:
        return found;
    }
}

WindowRef MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(Movie& movie, QTMovie*& qtMovie)
{
    movie = nullptr;
    qtMovie = nullptr;
    choosePreferred(nullptr, nullptr);
    const std::vector<WindowRef> list = carbonWindows();
    if (!g_FULL_SCREEN__MOVIES_ON) {
        for (WindowRef window : list) {
            if (windowType_F(window) != INSTANCE_EDIT_POPUP_MOVIE_WINDOW)
                continue;
            const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
            if (found.hasObject)
                return choose(window, found, movie, qtMovie, true);
        }
    }
    if (g_CAPTURING) {
        for (WindowRef window : list) {
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
                return choose(window, MOVIE__Movies_of_Window(window), movie, qtMovie, false);
        }
    }
    for (WindowRef window : list) {
        const SInt32 kind = MOVIE__Display_Kind(window);
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW && (kind == 3 || kind == 6 || kind == 7 || kind == 8))
            return choose(window, MOVIE__Movies_of_Window(window), movie, qtMovie, true);
    }
    const SInt32 codingMode = frontCodingMode();
    if (codingMode == 1 || codingMode == 2 || codingMode == 4) {
        for (WindowRef window : list) {
            if (MOVIE__Is_Movie_Window_Type(windowType_F(window)))
                return choose(window, MOVIE__Movies_of_Window(window), movie, qtMovie, false);
        }
        return nullptr;
    }
    return keyboardWindowFromList(movie, qtMovie);
}

SInt32 QTMOVIE__Get_Front_Movie_Window_and_Movie(NSWindow*& nsWindow, QTMovie*& qtMovie, WindowRef& window,
                                                 Movie& movie)
{
    return firstOrderedMovieWindow(
        [](NSWindow* candidate) {
            const SInt32 type = windowType_FB(candidate);
            return MOVIE__Is_Movie_Window_Type(type) || type == TIMELINE_WINDOW;
        },
        nsWindow, qtMovie, window, movie);
}

SInt32 QTMOVIE__GetFrontMovieDisplayWindowAndMovie(NSWindow*& nsWindow, QTMovie*& qtMovie, WindowRef& window,
                                                  Movie& movie)
{
    return firstOrderedMovieWindow([](NSWindow* candidate) { return windowType_FB(candidate) == MOVIE_DISPLAY_WINDOW; },
                                   nsWindow, qtMovie, window, movie);
}

SInt32 QTMOVIE__GetFrontMovieDisplayWindowAndMovieWithSourceWindowRef(WindowRef source, NSWindow*& nsWindow,
                                                                     QTMovie*& qtMovie, WindowRef& window, Movie& movie)
{
    return firstOrderedMovieWindow(
        [source](NSWindow* candidate) {
            if (!source || windowType_FB(candidate) != MOVIE_DISPLAY_WINDOW)
                return false;
            const Movie_Display_State* display = Movie_Display_State_of_Window(candidate->windowRef_());
            return display && display->fenwy_Export_Source_Window == source;
        },
        nsWindow, qtMovie, window, movie);
}

SInt32 Get_Front_Movie_Window_and_Movie(WindowRef& window, Movie& movie)
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    return QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
}

SInt32 MOVIE__Get_Movie_from_Window(WindowRef window, Movie& movie, QTMovie*& qtMovie)
{
    movie = nullptr;
    if (!window)
        return -1;
    if (!MOVIE__Is_Movie_Window_Type(windowType_F(window)))
        return 0;
    const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
    movie = found.movie;
    qtMovie = found.qtMovie;
    return 0;
}

SInt32 MOVIE__Get_Window_from_Movie(Movie movie, WindowRef& window)
{
    if (!movie)
        return -1;
    for (WindowRef candidate : carbonWindows()) {
        if (MOVIE__Is_Movie_Window_Type(windowType_F(candidate)) && MOVIE__Movies_of_Window(candidate).movie == movie) {
            window = candidate;
            return 0;
        }
    }
    return -1;
}

QTMovie* QTMOVIE__Get_QTMovie_from_NSWindow(NSWindow* window)
{
    const std::vector<NSWindow*> shown = NSWindow::orderedWindows();
    if (!window || std::find(shown.begin(), shown.end(), window) == shown.end())
        return nullptr;
    WindowRef ref = window->windowRef_();
    return MOVIE__Is_Movie_Window_Type(windowType_F(ref)) ? MOVIE__Movies_of_Window(ref).qtMovie : nullptr;
}

NSWindow* QTMOVIE__Get_NSWindow_from_QTMovie(QTMovie* qtMovie)
{
    if (!qtMovie)
        return nullptr;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (QTMOVIE__Get_QTMovie_from_NSWindow(window) == qtMovie)
            return window;
    }
    return nullptr;
}

NSWindow* QTMOVIE__Get_NSWindow_from_QTMovie_or_Movie(QTMovie* qtMovie, Movie)
{
    return QTMOVIE__Get_NSWindow_from_QTMovie(qtMovie);
}

SInt32 Count_Number_of_Movie_window_variations_of_this_type(SInt32 variation)
{
    const std::vector<WindowRef> list = carbonWindows();
    return static_cast<SInt32>(std::count_if(list.begin(), list.end(), [variation](WindowRef window) {
        const Movie_Display_State* display = Movie_Display_State_of_Window(window);
        return display && display->variation == variation;
    }));
}

void MOVIE__Stop(QTMovie* qtMovie)
{
    if (qtMovie)
        qtMovie->stop();
}

SInt32 MOVIE__Stop(Movie movie)
{
    if (movie)
        StopMovie(movie);
    return 0;
}

SInt32 MOVIE__Stop(WindowRef window, SInt32 mode)
{
    if (g_suspend_Stop_Movie > 0) {
        --g_suspend_Stop_Movie;
        return 0;
    }
    if (!window)
        return 0;
    const bool forced = mode == 3 || mode == 4;
    bool wasPlaying = false;
    const MovieWindowMovies found = MOVIE__Movies_of_Window(window);
    switch (windowType_BASE(window)) {
    case MOVIE_DISPLAY_WINDOW:
        if (found.hasObject) {
            wasPlaying = Movie_Display_State_of_Window(window)->Movie_Not_recently_checked_for_stop() &&
                         MOVIE__Is_Movie_Playing(found.qtMovie, found.movie);
            if ((forced || wasPlaying) && found.qtMovie) {
                MOVIE__Set_Restarting_Flag(window, false);
                found.qtMovie->stop();
            }
            Movie_Display_State_of_Window(window)->was_Playing = false;
        }
        break;
    case SOURCE_MOVIE_WINDOW:
        if (found.hasObject) {
            wasPlaying = MOVIE__Is_Movie_Playing(found.qtMovie, found.movie);
            if ((forced || wasPlaying) && found.qtMovie)
                QTMovie_play::kqSetRateOrPlay(found.qtMovie, 0);
        }
        break;
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        if (found.hasObject && MOVIE__Is_Movie_Playing(found.qtMovie, found.movie)) {
            MOVIE__Stop(found.movie);
            wasPlaying = true;
        }
        break;
    default:
        break;
    }
    g_FAKE_FAST_MOVIE_PLAY___stop_now = 1;
    return wasPlaying ? 1 : 0;
}

SInt32 MOVIE__Stop_All_Movies()
{
    return MOVIE__Stop_All_Movies(0);
}

SInt32 MOVIE__Stop_All_Movies(SInt32 mode)
{
    if (g_CAPTURING) {
        Stop_All_Movies_during_Capture();
        return 0;
    }
    if (!FrontWindow())
        return 0;
    for (WindowRef window : carbonWindows())
        MOVIE__Stop(window, mode);
    return 0;
}

SInt32 Stop_All_Movies_except_front_Movie_Window()
{
    bool first = true;
    for (WindowRef window : carbonWindows()) {
        const SInt32 base = windowType_BASE(window);
        if (base != SOURCE_MOVIE_WINDOW && base != MOVIE_DISPLAY_WINDOW)
            continue;
        if (!first)
            MOVIE__Stop(window, 0);
        first = false;
    }
    return 0;
}

SInt32 MOVIE__Start_or_Stop_front_Movie()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (MOVIE__Is_Movie_Playing(movie)) {
        if (g_CAPTURING) {
            Stop_All_Movies_during_Capture();
        } else if (FrontWindow()) {
            for (WindowRef each : carbonWindows())
                MOVIE__Stop(each, 0);
        }
        return 0;
    }
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
    if (qtMovie)
        MOVIE__Start_Movie_with_restart(qtMovie, movie);
    return 1;
}

SInt32 MOVIE__Start_Front_Movie_if_not_Playing()
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie))
        return -1;
    MOVIE__Start_Movie_with_restart(qtMovie, movie);
    return 0;
}

KQMovieView* KQGetQTMovieViewFromWindow(NSWindow* window)
{
    if (!window) {
        core::cocoa::assertionFailed("window");
        return nullptr;
    }
    const SInt32 type = windowType_FB(window);
    if (!MOVIE__Is_Movie_Window_Type(type)) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return nullptr;
    }
    Movie_Display_State* display = type == MOVIE_DISPLAY_WINDOW ? Movie_Display_State_of_Window(window->windowRef_()) : nullptr;
    return display ? display->qt_Movie_View : nullptr;
}

QTMovie* KQGetQTMovieFromWindow(NSWindow* window)
{
    const SInt32 type = window ? windowType_FB(window) : 0;
    if (!MOVIE__Is_Movie_Window_Type(type)) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return nullptr;
    }
    return MOVIE__Movies_of_Window(window->windowRef_()).qtMovie;
}

SInt32 MOVIE__GetMovieBox_SIZE(NSWindow* window, Rect* box)
{
    if (box)
        *box = Rect{};
    if (!window)
        return 0;
    const SInt32 type = windowType_FB(window);
    KQMovieView* view = MOVIE__Is_Movie_Window_Type(type) ? KQGetQTMovieViewFromWindow(window) : nullptr;
    QTMovie* qtMovie = MOVIE__Is_Movie_Window_Type(type) ? KQGetQTMovieFromWindow(window) : nullptr;
    return MOVIE__GetMovieBox_SIZE(window, view, qtMovie, nullptr, box);
}

SInt32 Set_Window_Attributes_for_all_windows_of_Type(SInt32 type, WindowAttributes setThese, WindowAttributes clearThese)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == type)
            std::ignore = ChangeWindowAttributes(window, setThese, clearThese);
    return 0;
}
