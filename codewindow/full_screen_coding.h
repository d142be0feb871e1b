// Full-screen coding: the front source movie window's movie is presented full screen while the code
// windows, in code mode, stay above it; the timeline's view covers the whole movie meanwhile and
// afterwards returns to its earlier width around the play-head. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <utility>

// 1.0 while full-screen coding runs, else 0.0; any other value than 0.0 counts as on.
extern double g_FULL_SCREEN_CODING__ON;

// Starts full-screen coding on the front source movie window. Without a visible code window, a
// source movie window, or while capturing it only says why. 0.
SInt32 FULL_SCREEN_CODING__Start();
// Ends full-screen coding (nothing when it is off): the view narrows around the play-head, the code
// windows go back to their normal level and into edit mode. The movie windows call it as a
// full-screen movie closes (moviewindow/services.h). 0.
SInt32 FULL_SCREEN_CODING__Stop();

// The view (start, end) after coding: the view before it, moved as little as keeps the play-head
// inside it at the same width.
std::pair<double, double> KQFullScreenCodingViewAround(double startSecs, double endSecs, double width, double play);
