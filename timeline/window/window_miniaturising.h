// Minimising the windows of a timeline. A minimised timeline window takes its play-head line and
// its source movie window out of sight (the movie window leaves the group); brought back, it is
// redrawn and shows them again, the movie window grouped with it once more (kept hidden while a
// capture records into the timeline, unless the capture preferences show it). A source movie
// window minimised by itself leaves its timeline's group. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"

void Host_Window_Did_Miniaturize(NSWindow* window);
void Host_Window_Did_Deminiaturize(NSWindow* window);
// Runs the two on every window minimised or brought back. Once, at start-up.
void registerTimelineMiniaturising();
