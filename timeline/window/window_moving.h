// A timeline window the user moves: as the move starts, Shift held takes its source movie window
// out of the group so that the timeline moves alone, and without Shift the movie is grouped again
// (while the grouping preference is on). Once moved, its play-head line is placed again at once,
// 0.5 s and 2 s later (the window and its group may still be settling), each later placement only
// while the window and its timeline are still there and not closing. While the mouse button stays
// down after a move began, a drag timer keeps the play-head line from being placed (its group is
// still moving); it stops at the first tick without a pressed button or when the move ends. A
// move that begins with no button down starts no drag. A moving movie display or instance edit
// movie window freezes its controller's thumb until the move is tidied up. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"

void Host_Window_Will_Move(NSWindow* window);
// The drag timer of a moved window: set up once per move (nothing while one runs), one tick, and
// stopped; whether the window has one.
void timer__SetUp_drag_Window_Timer(NSWindow* window);
void Timer__Drag_Window(NSWindow* window);
void timer__Stop_drag_Window_Timer(NSWindow* window);
bool Has_drag_Window_Timer(NSWindow* window);
void Host_Window_Did_Move(NSWindow* window);
// Runs it on every window the user or the window manager moves. Once, at start-up.
void registerTimelineWindowMoving();
