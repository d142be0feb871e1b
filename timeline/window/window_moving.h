// A timeline window the user moves: as the move starts, Shift held takes its source movie window
// out of the group so that the timeline moves alone, and without Shift the movie is grouped again
// (while the grouping preference is on). Once moved, its play-head line is placed again at once,
// 0.5 s and 2 s later (the window and its group may still be settling), each later placement only
// while the window and its timeline are still there and not closing. Main thread only.
#pragma once

#include "platform/appkit/window.h"

void Host_Window_Will_Move(NSWindow* window);
void Host_Window_Did_Move(NSWindow* window);
// Runs it on every window the user or the window manager moves. Once, at start-up.
void registerTimelineWindowMoving();
