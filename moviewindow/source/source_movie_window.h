// The source movie window of a timeline, as far as attaching a movie needs it: a window of type 7
// registered with its object, which holds the source movie (movie/source_movie.h). The movie shows
// in a movie view (with its controller bar) that stands on the icon ribbon along the bottom of the
// content. The object lives as long as its window: closing the window deletes it. Main thread.
#pragma once

#include "movie/source_movie.h"
#include "moviewindow/movie_icon_ribbon.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <cstdint>
#include <memory>

// While true, timelines and source movie windows are opened without being shown or selected.
extern bool TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening;

class KQMovieOverlayWindowController;
class MovieViewWindowObject;
class QTMovieView__MD_AM_Y;

class Source_Movie_Class__ : public NSWindowDelegate, public Source_Movie {
public:
    Source_Movie_Class__();
    ~Source_Movie_Class__() override;

    QTMovieView__MD_AM_Y* movie_view = nullptr;   // a subview of the content once a movie is attached

    // The movie's size in pixels and its rectangle in the window (port coordinates): centred
    // across the content, standing on the movie view's controller bar above the ribbon.
    SInt32 c_movie_height = 150;
    SInt32 c_movie_width = 200;
    Rect c_movie_rect{};
    SInt32 c_bottom_ribbon_height = 20;
    SInt32 c_zoom_extra_height = 0;   // no ribbon frame line is drawn above the bar
    SInt32 c_min_window_width = 50;
    // The speed window over the movie and the uptime of the last scroll it fades out from
    // (fading_windows.h).
    WindowRef speed_Window_Ref = nullptr;
    double last_Scroll_Time = 0;

    // Removes the movie's text tracks and empty tracks (in memory; its file is never written) and
    // holds the movie (quickTimeMovie() of qtMovie), titles the window and shows the movie in a
    // new movie view, the window sized to the movie: the rectangle's size, else the movie box's,
    // else its natural size when the one before is narrower than 50 pixels, else 320 x 240.
    // -1 without a movie, else 0.
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, CFStringRef title, Rect rect);

    // Height below the movie: the ribbon and the movie view's controller bar (0 without a view).
    SInt32 Bottom_Bar_Height() const;
    // c_movie_rect from the content's size and the movie's.
    void Set_Movie_Rects();
    // Places the movie: its rectangle; the movie view, on the ribbon, takes the largest size of the
    // movie's proportions that the content holds above the ribbon and the controller bar (the
    // movie's own size in a window zoomed to it), centred across.
    void QTMOVIE__Reposition_Movie_and_Controller();
    // After the window's content changed size, by the program or by the user: the movie is placed
    // again and the ribbon redrawn.
    void layOutForWindowSize();
    // The zoomed window's content rectangle (global, top-left origin): the content's top left (the
    // top not above the screen's top), as high as the movie and its bar plus c_zoom_extra_height,
    // as wide as the movie but at least c_min_window_width. Empty without a window.
    void Get_Zoom_Rect_for_movie_Display_Window(Rect& r) const;
    // Sizes the window's content to the zoom rectangle, places the movie and draws the ribbon.
    void Force_Zoom_to_Movie_Size();
    // One size step of the movie (1 doubles, -1 halves), the window then moved onto its best screen.
    void Change_Source_Movie_Size(SInt32 step);

    // A key in the window: Tab (character 9, key code 48) acts as Tab in the timeline. 0: no key
    // is consumed.
    SInt32 Do_Key_Down(UInt8 character, UInt16 key_code);

    // The movie's file dragged out of the movie view (QTMovieView__MD_AM_Y::dragMovieFile): at a
    // press at once, in a drag of the mouse once it moved more than 4 pixels.
    SInt32 DRAG__Movie_64_32(const NSEvent* event);

    // Icon ribbon along the bottom of the content (source_movie_ribbon.cpp, movie_icon_ribbon.h).
    // Rectangles are in Cocoa coordinates of the content (y up); the ribbon is x 0, y 0, the
    // content's width and c_bottom_ribbon_height, its size-down icon at x 5.
    // c_loop takes the loop preference; the ribbon is drawn.
    void MOVIE_ICON_RIBBON___Draw_Whole_Bottom_Ribbon();
    // Draws the ribbon: light grey with a dark outline, the size icons, the angle icons (2 angles
    // or more) and one loudspeaker per sound track. 0; -1 without window.
    SInt32 MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image() const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image() const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(SInt32 angle) const;
    NSRect MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(SInt32 sound) const;
    // The left (5) and right edge of the link picture "movie-frame-link.png".
    void MOVIE_ICON_RIBBON___Get_lHS_and_RHS_of_Link_Image(double& left, double& right) const;
    // The angle (from 1) whose icon holds the point; 0 for none.
    SInt32 MOVIE_ICON_RIBBON___Get_Spliced_MOVIE_ICON_Clicked_in(NSPoint point) const;
    // Switches the sound track whose icon holds the point on or off and redraws the ribbon: the
    // track's number (from 1), 0 for none.
    SInt32 MOVIE_ICON_RIBBON___Get_Spliced_SOUND_ICON_Clicked_in_and_Handle_Click_in_Icon(NSPoint point);
    // Shows or hides the angle (movie_icon_ribbon.h), then stores the movie's layout with the
    // timeline's movie and redraws the ribbon. 0.
    SInt32 MOVIE_ICON_RIBBON___Handle_Cocoa_Click_in__MOVIE_Icon(SInt32 angle);
    // A mouse-down in the content that the movie view did not take: only up to
    // c_bottom_ribbon_height above the bottom. The size-down icon halves the movie, the size-up
    // icon doubles it (the window then grouped with its timeline again); an angle icon shows or
    // hides that angle; a sound icon switches its track. 0.
    SInt32 Handle_Cocoa_Click_in_Content(const NSEvent* event);

    // While a full-screen presentation (fullScreen, kind 3) of this movie plays: its label-mode
    // offset is cleared, the timeline's play-head goes to the presentation's time and a view that
    // no longer holds that time moves one view width towards it. The view is set when it moved,
    // when redraw is set, or when synchronise is set with more than one screen; the time bar, rows
    // and scroll bar are redrawn when it moved or redraw is set. 0.
    SInt32 ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(NSWindow* fullScreen, SInt32 redraw,
                                                                      SInt32 screens, UInt8 synchronise);

    // The overlay window over the movie view (moviewindow/movie_overlay_window.h), a child window
    // above the host window. Nothing when there is one; without window, movie or view a failed
    // expectation and nothing.
    void makeMovieOverlay();
    // Takes the overlay window from the host's children, closes it and releases the controller.
    void destroyMovieOverlay();
    KQMovieOverlayWindowController* movieOverlay() const { return c_movie_overlay.get(); }
    CFRef<KQMovieOverlayWindowController*> c_movie_overlay;

    // Destroys the overlay first.
    void windowWillClose(NSWindow* window) override;
    // What the movie view of the window reads of it.
    MovieViewWindowObject* movieViewObject() const { return movieViewObject_.get(); }

private:
    MovieIconRibbonLayout ribbonLayout() const;

    std::unique_ptr<MovieViewWindowObject> movieViewObject_;
};

template <>
struct WindowObjectType<Source_Movie_Class__> : FullWindowType<SOURCE_MOVIE_WINDOW> {};

// The object of a source movie window; null for any other window.
Source_Movie_Class__* Source_Movie_Class_of_Window(WindowRef window);

// A new hidden source movie window with its object, registered as type 7. 0, or -1 when the window
// cannot be made (both outputs null).
SInt32 Create_new_Source_Movie_Class_Window(WindowRef& window, NSWindow*& nsWindow);

// Makes the movie window the timeline's source movie window, closing the timeline's previous one,
// and gives the timeline the movie's duration in seconds. The option is not used. 0, or -1 when
// either window is not of its type.
SInt32 Link_Timeline_and_Source_Movie_Windows(WindowRef timelineWindow, WindowRef movieWindow, SInt32 option);

