// Making timeline windows (window type 6). Main thread only.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// While set, timelines are opened hidden only to search their contents: no window is placed, no
// movie looked for, and the timeline gets the hidden-load flag (quick_open).
extern SInt32 g_QUICK_OPEN_TIMELINES_for_SEARCH;

// A new hidden timeline window of the main screen's bottom strip (90 pixels high, its right edge at
// most 800) with a new empty timeline as its registered object; host is its Cocoa window. The
// flag keeps the play-head line hidden. Null (host null) when no window could be made. The
// timeline closes the window when it is deleted.
WindowRef Create_new_TIMELINE_Window(long playhead_hidden, NSWindow*& host);

// Lets the timeline dictionary read the timeline's movie window and toolbar state (see
// setTimelineWindowStateSource). Part of the timeline's registration.
void registerTimelineWindowState();
