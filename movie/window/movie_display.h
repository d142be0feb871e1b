// The movie display window (window type 5): one movie that is not a timeline's source movie, shown
// between a ribbon along the top of the content and a custom controller along the bottom. Each
// window is owned by one Movie_Display_Class__, registered with its host window and found again
// through the window registry (Get_Window_Object_Ptr). The object holds the host window, its
// controller and child windows, the movie and its view, the cut markers, the instance markers and
// the temporary movie files it deletes when it goes; what code below the windows reads of it is its
// Movie_Display_State.
//
// Lifetime: from MOVIE__Create_new_Movie_Display_Class_Window until the host window closes (the
// object deletes itself then) or until it is deleted, which closes the window. Deferred work finds
// the object again from its host window through the registry. Main thread only.
#pragma once

#include "movie/movie_display_state.h"
#include "movie/movie_view.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window.h"
#include "ui/window_object_type.h"

#include <memory>

class KQMovieControllerOverlayNSWindow;
class KQMovieFloatingControlsViewController;
class NSEvent;
class NSTimer;
class Movie_Display_Class__;

// Height of the time ribbon at the top of a movie display window's content.
extern SInt16 g_MOVIE_DISPLAY_RIBBON_HEIGHT;
// Set once a movie display window exists: movie display windows show QTMovies.
extern bool g_MOVIE_DISPLAY_uses_QTMovies;
// While 1, the overlay text of every window stays undrawn (set while a window is taken apart).
extern SInt32 g_OVERLAY_TEXT_block_access;

// The timer companion of a movie display window: its repeating timers, each retained or null.
class Movie_Display_Cocoa_Class : public NSObject {
public:
    ~Movie_Display_Cocoa_Class() override;
    CFTypeID typeID() const override;

    void stopLinkTimer();
    void stopPlaybackTimer();
    void stopTimeDisplayTimer();
    // Starts (again) the custom playback timer for the window of the object: every 0.2 s its tick,
    // while the window's object exists. 0.
    SInt32 Timer__SETUP_custom_playback(Movie_Display_Class__& display);
    // The tick's work: a movie playing forwards takes the rate stored for the stretch at its time (0
    // meaning 1.0) when its rate is off by more than 0.01; stopped or reversed movies are left
    // alone. 0.
    static SInt32 Timer_custom_playback_rate(Movie_Display_Class__& display);

    CFRef<NSTimer*> playback_timer;
    CFRef<NSTimer*> c_nsTimer__linked_to_source_instances;
    CFRef<NSTimer*> timer_update_movie_time_403;
    double lastTimeLinkToInstancesWasChecked = 0;
};

class Movie_Display_Class__ : public NSWindowDelegate, public Movie_Display_State {
public:
    Movie_Display_Class__();
    // Takes the window apart (see the .cpp for the order); a second call does nothing.
    ~Movie_Display_Class__() override;

    Movie_Display_Class__(const Movie_Display_Class__&) = delete;
    Movie_Display_Class__& operator=(const Movie_Display_Class__&) = delete;

    // Closing the host window deletes the object.
    void windowWillClose(NSWindow* window) override;
    // The close box and the window manager's close ask the save question first.
    bool windowShouldClose(NSWindow* sender) override;
    // Closes the window and deletes the object, first asking whether to save a movie changed since
    // it was opened (needs_Save): Yes runs Save As, No closes, Cancel keeps the window and calls off
    // a quit in progress; a Save As that is cancelled or fails keeps the window as Cancel does. 1
    // when closed, 0 when kept.
    SInt32 Dispose_Movie_Display_Window_with_SaveAs_Check();

    // What the movie view of the window reads and changes of it.
    MovieViewWindowObject* movieViewObject() const { return movieViewObject_.get(); }

    // Small members.
    // The content band between the ribbon and the marker strip; answers its left edge.
    SInt32 Get_Centre_Strip_of_Movie_Display(Rect& r);
    // The window's zoomed rectangle, global coordinates.
    void Get_Zoom_Rect_for_movie_Display_Window(Rect& r);
    // Starts the time-display timer: -1 while terminating, without host window or companion.
    SInt32 Timer_Start_timer_update_movie_time_403();
    SInt32 Timer_Finish_timer_update_movie_time_403();
    SInt32 Timer_custom_playback_rate_start() override;

    // Controller slider and markers.
    // Hides the standard controller's parts (at most 51 times per window).
    void hideOldControllers();
    // 1 when cut marker 2 is at least as near to p as cut marker 1, else 0 (0 and 1 name the two
    // markers, cut_Marker_1 and cut_Marker_2).
    SInt32 getClosestCutCopyPasteMarker(double p) const;
    // Moves the movie to p of its duration (0 … 1, truncated to a time value).
    void setPlayHeadToProportionThroughMovie(double p);
    // A Shift-press on the standard controller's slider drags the nearer cut marker, and the movie
    // with it, until the button comes up: 1 when it dragged, 0 when the click is left to the
    // controller.
    SInt32 moveClosestCutMarkerToPositionClcikedInController(const NSEvent* event);
    // Appends each chapter start of the movie (at most 1000) as a proportion of its duration to the
    // instance markers. 0; -1 without a movie.
    SInt32 TAB_marker_strip___Set_instance_PROPORTION_markers_according_to_Chapter_track_times__y503();
    // Shows the window on its best screen, doubling the movie (at most 9 times) while the window is
    // narrower than 100 pixels.
    void CheckThatMovieIsShowing();

    // Attaching and layout.
    using Movie_Display_State::QTMOVIE__Attach_Movie_to_Window;
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden, signed char makeOverlay,
                                           CFStringRef overlayText) override;
    void Set_Movie_Rects();
    void QTMOVIE__Reposition_Movie_and_Controller();
    // The floating movie controls over the movie view, driving the movie through its board; made
    // once, given the board of a movie attached later. Nothing without window, movie or view.
    void makeMovieControls();
    KQMovieFloatingControlsViewController* movieControls() const { return c_movie_controls.get(); }
    void Force_Zoom_to_Movie_Size() override;
    void Get_Rect_Ribbon(Rect& r);
    Rect Get_Nth_Rect_for_Sound_Track_Icon(SInt16 n);
    Rect Get_Rect_for_All_Sound_Track_Icons();
    Rect Get_Rect_Icon_for_Zoom_out_Pic();
    void Update_window();
    void drawCustomMovieControllerWithChapterMarkersAndThumb() override;

    // Fields.
    CFRef<Movie_Display_Cocoa_Class*> c_Cocoa_MD;
    KQMovieControllerOverlayNSWindow* c_controller_Overlay_Window = nullptr;   // closed at destruction
    bool dragging_Cut_Marker = false;   // while a cut marker is dragged from the controller
    CFRef<KQMovieFloatingControlsViewController*> c_movie_controls;

private:
    // The save question: true when the window may close.
    bool mayCloseAfterSaveQuestion();

    std::unique_ptr<MovieViewWindowObject> movieViewObject_;
};

template <>
struct WindowObjectType<Movie_Display_Class__> : BaseWindowType<MOVIE_DISPLAY_WINDOW, true> {};

// Save As of a movie display window, set by the documents layer: it clears needs_Save once the
// movie is written. Null until set.
using MovieDisplaySaveAs = SInt32 (*)(NSWindow* window, WindowRef windowRef);
void setMovieDisplaySaveAs(MovieDisplaySaveAs saveAs);

// Registers, for the code below the windows, the lookup of a window's state and the makers of
// movie display windows (MOVIE__Create_new_Movie_Display_Class_Window, MOVIE_DISPLAY__Open_Movie_File,
// FULL_SCREEN__Present_Movie).
void registerMovieDisplayWindows();

// The number of the movie's tracks of the media type whose duration is not 0; 0 for a null movie.
SInt32 MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(Movie movie, OSType mediaType);

// The movie display object of a window; null for any other window.
Movie_Display_Class__* Movie_Display_Object(WindowRef window);

// A drag of the cut markers over proportions of the movie: the marker nearer the first point is
// taken (0 or 1, as getClosestCutCopyPasteMarker answers); while it is marker 0 each new point
// chooses again, so that marker 0 dragged past marker 1 hands the drag to marker 1.
class KQCutMarkerDrag {
public:
    // Moves the chosen marker to p (clamped to 0 … 1); true when p differs from the last point.
    bool dragTo(Movie_Display_Class__& display, double p);
    SInt32 chosen() const { return chosen_; }

private:
    SInt32 chosen_ = 0;
    double last_ = -1;
};
