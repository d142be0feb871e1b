// Movie control across windows: finding "the" movie to act on (the one keyboard control drives,
// the front one, the movie of a window, the window of a movie) and stopping and starting movies.
// The movie windows are the movie display (type 5), the source movie of a timeline (7) and the
// instance edit movie (114); a timeline window (6) stands for its source movie window. Every walk
// goes front to back and passes over windows whose object or movie is missing. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class KQMovieView;

// The movie display window's object as this subsystem uses it: its display kind (variation: 3,
// 6, 7 and 8 are full-screen presentations; 0 without an object), whether it is a full-screen
// presentation (full_Screen) and its restarting flag.
SInt32 MOVIE__Display_Kind(WindowRef window);
bool MOVIE__Is_Full_Screen_Display(WindowRef window);
void MOVIE__Set_Restarting_Flag(WindowRef window, bool flag);
// The first movie display window, in the application's window list, whose QTMovie is the one
// given; null when none.
WindowRef MOVIE__Movie_Display_Window_of_QTMovie(QTMovie* qtMovie);

// The window that the keyboard lookup chose last, and its movie; the keyboard handler prefers it
// while it still exists.
extern WindowRef g_KEYBOARD_CONTROL_preferred_movie_windowPtr;
extern Movie g_KEYBOARD_CONTROL_preferred_movie;
// While positive, each window stop is swallowed and counts it down by one.
extern SInt32 g_suspend_Stop_Movie;
// Raised by every stop: a simulated fast play ends.
extern SInt32 g_FAKE_FAST_MOVIE_PLAY___stop_now;

// Whether the type is one of the movie windows: movie display, source movie, instance edit movie.
bool MOVIE__Is_Movie_Window_Type(SInt32 type);

// The movies of a movie window: its QTMovie and the QuickTime movie under it. Windows of types 5,
// 7 and 114 answer their own; a timeline answers its source movie window's; others nothing.
struct MovieWindowMovies {
    WindowRef window = nullptr;   // the movie window itself (a timeline's source movie window)
    QTMovie* qtMovie = nullptr;
    Movie movie = nullptr;
    bool hasObject = false;
};
MovieWindowMovies MOVIE__Movies_of_Window(WindowRef window);
// The movie view and the QTMovie of a movie window (movie display, source movie, instance edit
// movie); null for other windows, whose lookup is a failed expectation, and without a movie or
// view. The source movie window has no movie view yet.
KQMovieView* KQGetQTMovieViewFromWindow(NSWindow* window);
QTMovie* KQGetQTMovieFromWindow(NSWindow* window);
// The box of the window's movie view and QTMovie (MOVIE__GetMovieBox_SIZE, movie/movie_box.h);
// *box cleared first. 0.
SInt32 MOVIE__GetMovieBox_SIZE(NSWindow* window, Rect* box);

// The window whose movie keyboard control acts on, with its movie and QTMovie; null when none.
WindowRef MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(Movie& movie, QTMovie*& qtMovie);
// The first visible window, in window order, that is a movie window or a timeline with a linked
// source movie (which answers the source movie window's values): 1 found, 0 none (all null).
SInt32 QTMOVIE__Get_Front_Movie_Window_and_Movie(NSWindow*& nsWindow, QTMovie*& qtMovie, WindowRef& window,
                                                 Movie& movie);
// The first visible movie display window with an object: 1 found, 0 none.
SInt32 QTMOVIE__GetFrontMovieDisplayWindowAndMovie(NSWindow*& nsWindow, QTMovie*& qtMovie, WindowRef& window,
                                                  Movie& movie);
// The same, among the movie display windows whose movie was made from the clips of the source
// window (recorded for the owner-service export); 0 for a null source.
SInt32 QTMOVIE__GetFrontMovieDisplayWindowAndMovieWithSourceWindowRef(WindowRef source, NSWindow*& nsWindow,
                                                                     QTMovie*& qtMovie, WindowRef& window, Movie& movie);
// The window reference and movie of QTMOVIE__Get_Front_Movie_Window_and_Movie.
SInt32 Get_Front_Movie_Window_and_Movie(WindowRef& window, Movie& movie);
// The movie of a type 114, 7 or 5 window: -1 for no window, else 0; only movie is cleared first.
SInt32 MOVIE__Get_Movie_from_Window(WindowRef window, Movie& movie, QTMovie*& qtMovie);
// The first window of type 5, 7 or 114 showing the movie: 0 found, -1 not found or no movie (the
// out is not cleared).
SInt32 MOVIE__Get_Window_from_Movie(Movie movie, WindowRef& window);
// The Cocoa movie of a shown movie display, source movie or instance edit movie window; null for
// any other window and for a hidden one.
QTMovie* QTMOVIE__Get_QTMovie_from_NSWindow(NSWindow* window);
// The first shown window of those three types, front to back, showing the Cocoa movie; null when
// none. The QuickTime movie of the second form is not used.
NSWindow* QTMOVIE__Get_NSWindow_from_QTMovie(QTMovie* qtMovie);
NSWindow* QTMOVIE__Get_NSWindow_from_QTMovie_or_Movie(QTMovie* qtMovie, Movie movie);
// The number of movie display windows whose object is of the display kind (variation); source
// movie windows have no kind and never count.
SInt32 Count_Number_of_Movie_window_variations_of_this_type(SInt32 variation);

// Stopping and starting.
void MOVIE__Stop(QTMovie* qtMovie);
SInt32 MOVIE__Stop(Movie movie);
// Stops the movie of one window; modes 3 and 4 force the stop, others stop only a playing movie
// (a movie display window tests that at most once per tick).
// 1 when a movie was playing (or a fake play runs), else 0.
SInt32 MOVIE__Stop(WindowRef window, SInt32 mode);
// Stops the movie of every movie window (mode 0, or the given mode).
SInt32 MOVIE__Stop_All_Movies();
SInt32 MOVIE__Stop_All_Movies(SInt32 mode);
// Stops every source movie and movie display window's movie but the first one in window order.
SInt32 Stop_All_Movies_except_front_Movie_Window();
// Toggles the front movie: 0 when it stopped movies, 1 when it (tried to) start one.
SInt32 MOVIE__Start_or_Stop_front_Movie();
// Starts the front movie with restart, whether or not it plays: 0, or -1 without a front movie.
SInt32 MOVIE__Start_Front_Movie_if_not_Playing();

// Windows by type.
// Changes the attributes of every window of the full type (ChangeWindowAttributes): 0.
SInt32 Set_Window_Attributes_for_all_windows_of_Type(SInt32 type, WindowAttributes setThese, WindowAttributes clearThese);
