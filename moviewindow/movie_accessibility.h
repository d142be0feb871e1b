// What automated interface tests see of movie windows while the testing default is on
// (ui/accessibility_groups.h): a source movie window's group "Movie Player" and a movie display
// window's group "Instance Movie Player", each holding the icon ribbon's two resize buttons,
// framed on the screen where the ribbon places them. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"

// A new movie window gets its group 1.5 s after it is made, when the testing default is on.
void Movie_Accessibility_Schedule(NSWindow* window);
// Makes a source movie window's group, filled whenever the window's elements are read. Nothing for
// another window, one that has its group, or while the testing default is off.
void initializeAccessibilityTimelineMoviePlayer(NSWindow* window);
// The same for a movie display window, whose group is filled at once as well.
void initializeAccessibilityInstanceMoviePlayer(NSWindow* window);
