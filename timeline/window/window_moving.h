// A moved timeline window: its play-head line is placed again at once, 0.5 s and 2 s later (the
// window and its group may still be settling), each later placement only while the window and its
// timeline are still there and not closing. Main thread only.
#pragma once

#include "platform/appkit/window.h"

void Host_Window_Did_Move(NSWindow* window);
// Runs it on every window the user or the window manager moves. Once, at start-up.
void registerTimelineWindowMoving();
