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
#include "movie_icon_ribbon.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <memory>

class KQMovieControllerOverlayNSWindow;
class KQMovieFloatingControlsViewController;
class KQMovieOverlayWindowController;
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
    // Starts (again) the link timer: every 0.01 s, at most every 0.2 s of the program clock, a
    // full-screen presentation that was playing starts again before its end and, while the window
    // is the front movie display, the spreadsheet that the movie was made from selects the row of
    // the source instance on screen. 0.
    SInt32 Timer__SETUP_custom_timer_to_link_to_source_instances(Movie_Display_Class__& display);
    SInt32 Timer__STOP_custom_timer_to_link_to_source_instances();
    // One tick of the link timer. 0.
    static SInt32 Timer___genericLinkToSourceInstancesAndCheckMovieSpeed(Movie_Display_Class__& display);
    // Hides the pointer until it moves when it rests between the window's sides and lower than 2%
    // of its height (at least 10 points) above its bottom edge. Nothing for a null window. 0.
    static SInt32 hide_cursor_if_at_bottom_of_screen(NSWindow* window);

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
    // The movie's file dragged out of the movie view (QTMovieView__MD_AM_Y::dragMovieFile).
    SInt32 DRAG__Movie_64_32(const NSEvent* event);

    // Small members.
    // The content band between the ribbon and the marker strip; answers its left edge.
    SInt32 Get_Centre_Strip_of_Movie_Display(Rect& r);
    // The window's zoomed rectangle, global coordinates.
    void Get_Zoom_Rect_for_movie_Display_Window(Rect& r);
    // Starts the time-display timer: -1 while terminating, without host window or companion.
    SInt32 Timer_Start_timer_update_movie_time_403();
    SInt32 Timer_Finish_timer_update_movie_time_403();
    SInt32 Timer_custom_playback_rate_start() override;
    // Start and stop the link timer (-1 while terminating, without host window or companion).
    SInt32 Timer__update_displays_linked_to_source_instances__START_TIMER();
    SInt32 Timer__update_displays_linked_to_source_instances__STOP_TIMER();
    // A full-screen presentation whose movie was playing, not synchronised with an instance edit
    // movie window, starts its movie again unless it stands at its end.
    void restartFullScreenMovieIfItWasPreviouslyPlayingAndThereIsSomeMovieToPlay();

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
    // The movie view takes the largest size of the movie's proportions that the content holds
    // between the ribbon and the marker strip (the movie's own size in a window zoomed to it), with
    // its controller bar below, standing on the strip and placed as in the window zoomed to that
    // size, centred across the content; the controller window follows.
    void QTMOVIE__Reposition_Movie_and_Controller();
    // After the window's content changed size, by the program or by the user: the movie and
    // controller are placed again and the controller and ribbon redrawn.
    void layOutForWindowSize();
    // The overlay window over the movie view (moviewindow/movie_overlay_window.h), a child window
    // above the host window. Nothing when there is one over the current movie view (one over a
    // view that a later movie replaced is made anew); without window, movie or view a failed
    // expectation and nothing. The source type names the caller for the drawing layer.
    void makeMovieOverlay(CFStringRef sourceType);
    // Takes the overlay window from the host's children, closes it and releases the controller;
    // without a host window a failed expectation, the overlay kept.
    void destroyMovieOverlay();
    KQMovieOverlayWindowController* movieOverlay() const { return c_movie_Overlay.get(); }
    // The floating movie controls of the overlay; null without one.
    KQMovieFloatingControlsViewController* movieControls() const;
    void Force_Zoom_to_Movie_Size() override;
    void Get_Rect_Ribbon(Rect& r);
    Rect Get_Nth_Rect_for_Sound_Track_Icon(SInt16 n);
    Rect Get_Rect_for_All_Sound_Track_Icons();
    Rect Get_Rect_Icon_for_Zoom_out_Pic();
    void Update_window();
    void drawCustomMovieControllerWithChapterMarkersAndThumb() override;

    // Icon ribbon along the top of the content (movie_display_ribbon.cpp). Rectangles are in Cocoa
    // coordinates of the content (y up); "row" is the icon row, from the icon start x to the right.
    // Draws the ribbon in fore_Colour: the current time, the duration (black, 10 point, at
    // duration_Text_X), the icons from 10 right of it (from x 10 without a movie; the start kept in
    // ribbon_Time_Right) and the movie's size. Nothing for a full-screen presentation.
    void MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    void MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v1();
    // The ribbon strip: the content's width, ribbon_Height high at its top; empty without window.
    NSRect MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect() const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image(NSRect row) const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image(NSRect row) const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(NSRect row, SInt32 angle) const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(NSRect row, SInt32 sound) const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___OVERLAY_TEXT__icon(NSRect row) const;
    // The angle (from 1) whose icon holds the point; 0 for none.
    SInt32 MOVIE_ICON_RIBBON___Get_Spliced_MOVIE_ICON_Clicked_in(NSPoint point, NSRect row) const;
    // Switches the sound track whose icon holds the point on or off and redraws the ribbon: the
    // track's number (from 1), 0 for none.
    SInt32 MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(NSPoint point, NSRect row);
    // A mouse-down in the content that no view took: in the ribbon, the size-down icon halves the
    // movie, the size-up icon doubles it, an angle icon shows or hides that angle, a sound icon
    // switches its track, the overlay-text place shows or hides the overlay text. 0.
    SInt32 Handle_Cocoa_Click_in_Content(const NSEvent* event);
    // Shows or hides the angle (movie_icon_ribbon.h) and redraws the ribbon. 0.
    SInt32 MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(SInt32 angle);
    // Shows or hides the overlay text over the movie and redraws the ribbon.
    void MOVIE_ICON_RIBBON___Handle_Click_in___OVERLAY_TEXT__icon() override;

    // Fields.
    CFRef<Movie_Display_Cocoa_Class*> c_Cocoa_MD;
    KQMovieControllerOverlayNSWindow* c_controller_Overlay_Window = nullptr;   // closed at destruction
    bool dragging_Cut_Marker = false;   // while a cut marker is dragged from the controller
    CFRef<KQMovieOverlayWindowController*> c_movie_Overlay;
    NSRect ribbon_Size_Down_Rect{};   // as the ribbon was last drawn
    NSRect ribbon_Size_Up_Rect{};

private:
    // The icon row from ribbon_Time_Right, and the layout of the movie's icons in it.
    NSRect ribbonIconRow() const;
    MovieIconRibbonLayout ribbonLayout(NSRect row) const;
    // The current time and the duration; sets ribbon_Time_Right.
    void drawRibbonTimes(CGContextRef context, CGFloat flipHeight);
    // The movie's size ("640 × 480") with its baseline at (x, y) in the point size.
    void MOVIE_ICON_RIBBON___Draw_Display_Movie_Size(double x, double y, double size, CGContextRef context);

    // The save question: true when the window may close.
    bool mayCloseAfterSaveQuestion();
    // The content width of the window zoomed to a movie of that width.
    SInt16 zoomedWidth(SInt32 movieWidth) const;

    std::unique_ptr<MovieViewWindowObject> movieViewObject_;
};

template <>
struct WindowObjectType<Movie_Display_Class__> : BaseWindowType<MOVIE_DISPLAY_WINDOW, true> {};


// Registers the return of the movie display windows' overlay text from the Dock.
void registerMovieDisplayWindows();
// Fills MovieServices::displayWindows: the display windows' states, their making, opening a movie
// file, presenting full screen and its end, the arranging of the numbered windows.
void registerMovieDisplayMakers();

// The number of the movie's tracks of the media type whose duration is not 0; 0 for a null movie.
SInt32 MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(Movie movie, OSType mediaType);

// The movie display object of a window; null for any other window.
Movie_Display_Class__* Movie_Display_Object(WindowRef window);

// Draws the current movie time (0 without a movie) in the time box of the window's ribbon, when
// forced or when it differs from last_Time_Drawn, which it becomes; box receives the box drawn.
// Nothing for another window or one whose ribbon is hidden in full screen. 0.
SInt32 Draw_Current_Time_Movie_Display__v2_710(WindowRef window, Rect& box, SInt32 force);

// A repeating main-loop timer that runs the tick with the object of the display's host window while
// both exist.
CFRef<NSTimer*> MOVIE_DISPLAY__Schedule_Repeating_Timer(const Movie_Display_Class__& display, double interval,
                                                        SInt32 (*tick)(Movie_Display_Class__&));

// Starts a stopped movie that stands before its end; nothing for a null or moving movie. 0.
SInt32 KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(QTMovie* movie);
// Whether a pointer at the global point rests near the bottom of the window's global frame (y
// down): strictly between its sides and below its bottom less 2% of its height, at least 10.
bool MOVIE_DISPLAY__Pointer_at_Bottom_of_Frame(const Rect& frame, Point pointer);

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
