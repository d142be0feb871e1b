// The icon ribbon of the movie windows: a strip of the content with a size-down and a size-up
// button, one camera per angle of a multi-angle movie and one loudspeaker per sound track. The
// movie display window carries it along the top of its content, the source movie window along the
// bottom; both place the icons by one layout (Cocoa coordinates of the content, y up), draw them
// with the same images and act on their clicks through the calls below. Main thread.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

// Where the icons of one movie's ribbon stand.
struct MovieIconRibbonLayout {
    NSRect row{};            // the icon row; every icon is as high as the row
    CGFloat sizeDownX = 0;   // left edge of the size-down icon
    SInt32 angles = 0;       // the movie's highest spliced position
    SInt32 sounds = 0;       // the number of its sound tracks

    // As wide as "movie-frame-min.png" + 3.
    NSRect sizeDown() const;
    // Right of the size-down icon, as wide as "movie-frame-max.png" + 3.
    NSRect sizeUp() const;
    // Angle i (from 1): 20 wide, from 10 right of the size-up icon.
    NSRect angle(SInt32 i) const;
    // Sound track j (from 1): 20 wide, 10 right of the places of all angles (one place also for a
    // movie of a single angle or none).
    NSRect sound(SInt32 j) const;
    // The overlay-text icon, which has no image: where sound icon m stands (m the sound tracks).
    NSRect overlayText() const;
    // The angle whose icon holds the point, 1 ... angles; 0 for none, and always for a movie of
    // fewer than 2 angles, which shows no angle icons.
    SInt32 angleAt(NSPoint point) const;
    // The sound icon that holds the point, 1 ... sounds; 0 for none.
    SInt32 soundAt(NSPoint point) const;
};

// Whether the rectangle holds the point (its left and bottom edges included, not the others).
bool MovieIconRibbon_Contains(NSRect rect, NSPoint point);

// The layout of the movie's icons in the row (a null movie has no angles and no sound tracks).
MovieIconRibbonLayout MovieIconRibbon_Layout(Movie movie, NSRect row, CGFloat sizeDownX);
// The movie's sound tracks in track order.
std::vector<Track> MovieIconRibbon_Sound_Tracks(Movie movie);

// Drawing into the current graphics context. An image of the ribbon is drawn at its own size,
// centred in its rectangle; a missing image draws nothing.
void MovieIconRibbon_Draw_Image(CFStringRef name, NSRect rect);
// The angle icons, only for 2 angles or more: "spliced_track_video_icon.png", or
// "spliced_track_video_icon_OFF.png" for an angle hidden by a zoom (a zoom mark on some track, none
// on the angle's track). Answers the icons' rectangles.
std::vector<NSRect> MovieIconRibbon_Draw_Angle_Icons(Movie movie, const MovieIconRibbonLayout& layout);
// One loudspeaker per sound track: "movie-frame-volume-on.png" when the track is enabled, else
// "movie-frame-volume-off.png". Answers the icons' rectangles.
std::vector<NSRect> MovieIconRibbon_Draw_Sound_Icons(Movie movie, const MovieIconRibbonLayout& layout);

// A click: the sound track under the point is switched on or off (a disabled track is not heard).
// Its number, 0 when the point is on no sound icon.
SInt32 MovieIconRibbon_Toggle_Sound_at(Movie movie, const MovieIconRibbonLayout& layout, NSPoint point);

// The window kinds differ in how long screen updates are held while an angle is toggled.
struct MovieIconRibbonAngleToggle {
    SInt32 nest = 100;          // screen-update levels disabled at the start
    SInt32 stepNest = 0;        // levels disabled again after each step (0: none)
    double settleSeconds = 0;   // events run before the updates come back
};
// A click on angle a: the angle is shown or hidden in the window's movie. Without a zoom mark all
// angles are first marked shown; then the angle's "ZOOM" becomes 0 when it was marked, else a
// (also for the other tracks at its position), the layers follow the marks, the window is zoomed
// to the marked angles (playing on when it played) and "ZOOM" is copied into "ZOOC". A call from
// within a toggle is refused. 0; -1 when refused, for a movie without angle a, or without movie.
SInt32 MovieIconRibbon_Toggle_Angle(WindowRef window, QTMovie* qtMovie, SInt32 angle,
                                    const MovieIconRibbonAngleToggle& steps);

// A content view that hands its mouse-downs (those no subview takes) to the handler with its
// window; the handler finds the window's object through the registry.
class MovieIconRibbonContentView : public NSView {
public:
    using Handler = void (*)(NSWindow* window, const NSEvent* event);
    MovieIconRibbonContentView(NSRect frame, Handler handler) : NSView(frame), handler_(handler) {}
    void mouseDown(const NSEvent* event) override;

private:
    Handler handler_;
};
