// Shifting one angle of a stacked movie in time with the wheel (Control and Command held over a
// movie display or source movie window), and the display that then shows, for two seconds and
// fading, every angle's offset from the earliest angle in the middle of the bottom of its picture.
// A further shift while it shows starts its two seconds again. Main thread.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"

#include <string>

// Moves the angle of the track by wheel steps of a quarter of its frame at the current time (at
// least one step); an angle that cannot start earlier stays and the others start later instead.
// The offsets are then lowered towards 0 and the picture kept where it was. An amount under 0.01
// does nothing. 0.
SInt32 TRACKS_STACKED__Adjust_Track_OFFSET_in_movie(QTMovie* qtMovie, Movie movie, Track track, float amount);

// The wheel over the movie view of a movie display or source movie window with Control and Command
// held and Option up: all movies stop and the angle under the pointer moves by the wheel's vertical
// steps. 1 whenever the keys matched (also without a movie), else 0.
SInt32 Handle_Scroll_Wheel_in_Stacked_Movie_frame(NSView* view, const NSEvent* event);

// Shows the offsets over the window of the movie when it has more than one video track. 0.
SInt32 QTTRACK__Display_Video_Track_offsets_on_Movie(QTMovie* qtMovie);
// Shows the display over the movie window, or starts the shown one's two seconds again. 0.
SInt32 TIMELINE_SHARE_STACKED__Create_Self_Disposing_Window_To_Cover_Movie_Window(NSWindow* movieWindow, QTMovie* qtMovie);
// Whether the display shows now, and over which window.
NSWindow* TIMELINE_SHARE_STACKED__Offset_Display_Window();

// The label of one angle: its offset from the earliest with two decimals, in 20-point text below a
// picture height of 120 pixels, else a sixth of the height and at most 50 points; none for a
// picture 40 pixels wide or narrower.
struct StackedOffsetLabel {
    bool shown = false;
    std::string text;
    double points = 0;
};
StackedOffsetLabel TIMELINE_SHARE_STACKED__Offset_Label(double offset, double earliest, double width, double height);
