// The movie box of the movie windows (movie display, source movie) and the size commands that
// double, halve or restore it; the window fits its box. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// The movie of a movie display window or a timeline's source movie window, the windows whose
// angles are arranged, zoomed and dragged; null for any other window or without a movie.
QTMovie* MOVIE_RESIZE__QTMovie_of_Arranged_Window(WindowRef window);
// A movie display or source movie window's movie box becomes the movie's natural bounds (320 x 240 below 20
// pixels), scaled by a power of two to the height closest to the old box height, and the window
// fits it (a source movie window keeps its top-left). 0; -1 when the window's object or movie is
// missing.
SInt32 MOVIE_RESIZE__to_Natural_Bounds(WindowRef window);
// The movie takes the box (deactivated meanwhile unless it holds MPEG-1) and its window fits it: a
// movie display window through its remembered movie size, a source movie window with its controller
// bar below. Nothing for another window.
void MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(WindowRef window, Movie movie, const Rect& box);

struct MovieSize {
    SInt32 width, height;
};
// The largest size of the movie's proportions inside the room; the movie's own size when it has
// no proportions.
MovieSize fittedMovieSize(MovieSize movie, MovieSize room);
// The movie's size in the window, reduced with its proportions kept where the window's content
// (the movie and around it, the window's bars and margins) would not fit the room its screen gives.
MovieSize movieSizeFittingScreen(const NSWindow* window, MovieSize movie, MovieSize around);

// Movie display and source movie windows resized by the user or the window manager lay their movie
// out for the new size, as after the program's own resizing (full-screen presentations excepted);
// their movie keeps its remembered size. One observer for the process, made by the first call.
void followUserResizesOfMovieWindows();

// What a second double-or-halve call returns while the first still runs (0xFA110A9F).
inline constexpr SInt32 kMovieResizeBusy = -99546465;

// The box after one size step, keeping its top-left. mode 1 doubles when 2W fits the available
// area (right edge - 30, bottom edge - 100); -1 halves when W is above 450 x cells; 0 takes the
// natural size (halved while it does not fit, unless holdSize; 320 x 240 below 20 pixels) scaled
// by a power of two to the height nearest the box's; any other mode keeps the box.
Rect MOVIE_RESIZE__Stepped_Movie_Box(const Rect& box, SInt32 mode, SInt32 cells, const Rect& available,
                                     SInt32 naturalWidth, SInt32 naturalHeight, bool holdSize);

// One size step of a movie display or source movie window (modes as above,
// Option holding the natural size); keepScreen 0 then moves the window onto its best screen.
// 0; -1 without the window, its object or movie; kMovieResizeBusy when called again meanwhile.
SInt32 MOVIE_RESIZE__Double_or_Halve_Movie_Size(WindowRef window, SInt32 mode, SInt32 keepScreen);
// Steps the movie window's movie towards its natural height x fraction: doubled while lower, at
// most 4 times, then halved while higher, at most 4 times; the height is remembered. 0; -1 when the
// target is below 40 pixels or the window has no movie.
SInt32 MOVIE_RESIZE__Zoom_Movie_to_fraction_of_full_Height(WindowRef window, double fraction);
// Doubles the movie while it is lower than height, at most 5 times. 0; -1 without a movie.
SInt32 MOVIE_RESIZE__Zoom_Movie_to_until_at_least_HEIGHT(WindowRef window, SInt32 height);
// Halves the movie while it is wider than the area's width x proportion, until a halving changes
// nothing; the last width (0 without a movie).
SInt32 KQReduceMovieSizeUntilASmallerProportionOfScreenRect(WindowRef window, const Rect& area, double proportion);
// The movie sizes of the sheet placements: states 2 and 4 full height and at least 460 pixels high,
// 3 and 5 half height, at least 230 high and then at most 0.6 of the area's width across.
void MOVIE_RESIZE__Size_Movie_for_Sheet_Placement(WindowRef window, SInt32 state, const Rect& area);

// The same for the front movie window (the menu commands "Reduce movie size", "Increase movie
// size" and "Natural movie size").
SInt32 MOVIE_RESIZE__Double_or_Halve_Front_Movie_Size(SInt32 mode);

// Moves the window (the Cocoa window, else the host of the reference) onto its best screen and
// halves its movie, at most 9 times, while the window is wider (above 200) or taller (above 100)
// than that screen's usable area. 0.
SInt32 MOVIE_RESIZE__resize_movie_to_be_smaller_than_best_screen(NSWindow* nsWindow, WindowRef window);
// The same halving first, then the window moves onto that screen and its position is remembered
// for its window type. 0; -1 without a window.
SInt32 SCREEN__MOVIE_RESIZE__SHRINK_movie_until_it_fits_on_best_screen(WindowRef window);
// A movie display window's box becomes the movie's natural size, without limits, keeping its
// top-left; the window fits it. 0; -3 without a window; -1 without its object or movie; 0 with a
// diagnostic line for another window.
SInt32 MOVIE_RESIZE__to_Natural_Movie_Size(WindowRef window);
// A movie that is not spliced has its video tracks scaled to the largest source size at the ratio
// of its box; the window then takes the natural bounds and the movie is activated with its play
// hints and the toolbar's speed. 0; -1 for another window or without the object or movie (a diagnostic line).
SInt32 MOVIE_RESIZE__Set_the_NATURAL_BOUNDS_to_max_size_given_movieBox_proportions_y510(WindowRef window);
