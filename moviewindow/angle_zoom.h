// Zooming a multi-angle movie's window into one angle, shown alone at the size of the window, and
// back out to the whole grid. Command-Option double-click on an angle zooms into it; on a zoomed
// movie it zooms out. Main thread.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// Zooms the movie display or source movie window into the angle at requested (0: out; the angle zoomed in now:
// out), lays the movie out again (a full-screen presentation centres it in its window) and plays
// on when it was playing, from the Movies preference's seconds earlier. With keepUserData the marks
// are taken as they stand. 0 done or refused quietly (a zoom already running); -1 for an angle the
// movie does not have, zooming out with nothing zoomed, or another kind of window.
SInt32 MOVIE_RESIZE__Zoom_in_on_track__1108__v2(Movie movie, bool wasPlaying, WindowRef window, SInt32 requested,
                                                bool keepUserData);
// The same zoom; the icon ribbon asks for it with the marks it has set itself (keepUserData), after
// which the window shrinks to fit its best screen.
SInt32 MOVIE_RESIZE__Zoom_in_on_track__804(Movie movie, bool wasPlaying, WindowRef window, SInt32 requested,
                                           bool keepUserData);
// The zoom of a double click at the point (movie coordinates): out when an angle is zoomed in,
// else into the angle under the point; the movie plays on when it played, or when it played
// before the double click's first click paused it. -1 when no angle lies there or the movie display
// window has no object; 0 for another kind of window or a window without a movie; otherwise the zoom's result.
SInt32 MOVIE_RESIZE__Zoom_in_on_track_double_clicked(WindowRef window, Point moviePoint, bool playedBeforeClick = false);
// The point of the movie (its natural coordinates, top down) under a point of the view's window.
Point MOVIE_VIEW__Movie_Point_under(NSView* view, NSPoint windowPoint);
// Routes Command-Option double-clicks of the movie view here.
void registerAngleZoom();
