// Calls from the movies of the windows and the folders below the movie windows into the movie
// windows (moviewindow/) and the application, which lie above them. registerMovieServices
// (app/movie_services.h) sets them once at start-up. Until then the view's own handling stands (the empty calls are
// skipped, the speed control answers 1). Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/appkit/event.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <string>

class Movie_Display_State;
class NSWindow;
class QTMovie;
struct MovieRecord;
struct Source_Movie;
using Movie = MovieRecord*;

struct MovieServices {
    // ---- The movie view (movie/movie_view.h) ----
    // The toolbar's speed control (default 1).
    std::function<double()> speedControlValue;
    // The track-arrangement menu for the click.
    std::function<void(NSView* view, const NSEvent* event)> trackArrangementMenu;
    // Lets the user move the angles of a multi-angle movie; true when it handled the click.
    std::function<bool(NSView* view, const NSEvent* event)> moveTracksAround;
    // Zooms into the angle under a Command-Option double click, or back out; true when handled.
    std::function<bool(NSView* view, const NSEvent* event)> zoomAngle;
    // Presents the angle under a Command-Option-Control double click alone; true when handled.
    std::function<bool(NSView* view, const NSEvent* event)> presentAngle;
    // Plays, stops or changes the rate of the movie for a wheel event.
    std::function<void(NSView* view, const NSEvent* event)> scrollWheel;
    // Draws over the picture (the movie bounds of the view) into the current context.
    std::function<void(NSView* view, NSRect picture)> drawOverPicture;

    // ---- The movie display windows (moviewindow/movie_display.h), as movie/movie_display_state.h
    // answers them; null until set: no window has a state, none is made, opened or arranged ----
    struct DisplayWindows {
        Movie_Display_State* (*state_of_window)(WindowRef window) = nullptr;
        SInt32 (*make_window)(NSWindow*& window, WindowRef& windowRef, SInt32 offset) = nullptr;
        WindowRef (*open_movie_file)(CFStringRef posixPath) = nullptr;
        WindowRef (*present_full_screen)(QTMovie* qtMovie, Movie movie, SInt32 option) = nullptr;
        SInt32 (*exit_full_screen)() = nullptr;
        SInt32 (*arrange_numbered)() = nullptr;
    };
    DisplayWindows displayWindows;

    // ---- The source movie windows (moviewindow/source/source_movie_window.h) ----
    // The source movie of a source movie window; null for any other window (movie/source_movie.h).
    // Null until set: no window has one.
    Source_Movie* (*sourceMovieOfWindow)(WindowRef window) = nullptr;

    // ---- The companion application (app/companion_coding.h) ----
    // Reports the synchronised movie's time in seconds and its board's rate to the companion
    // (KQMovieBoard::updateSync64). Null until set: nothing is reported.
    void (*reportSync64)(double movieTime, float rate) = nullptr;
};

// The services of this process.
MovieServices& movieServices();
