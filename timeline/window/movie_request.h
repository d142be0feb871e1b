// The make-movie request of a timeline: a movie made from its selected instances according to its
// make-movie option. The making itself belongs to the movie maker, registered here at start-up;
// until one is registered a request makes nothing. Main thread only.
#pragma once

#include "platform/cf/string.h"

#include <functional>

class NSWindow;
class Time_Line__;

namespace timeline {

// Makes the movie of the timeline's selected instances, telling the analytics source of the
// request (or none); answers the window that shows the movie, or null.
using MovieMaker = std::function<NSWindow*(Time_Line__& timeline, CFStringRef analytics_source)>;
// Replaces the movie maker (an empty one removes it) and answers the one it replaced.
MovieMaker setMovieMaker(MovieMaker maker);

}  // namespace timeline

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
NSWindow* Handle_Click_in_MAKE_MOVIE_button(Time_Line__& timeline, CFStringRef analytics_source);
