// The IP capture window's side of the capture timeline: the package path and part files handed to
// the capture timeline (capture/capture_timeline.h), which keeps the timeline hidden until its
// first part, adds parts in order and saves the timeline after each. Main thread.
#pragma once

#include "platform/toolbox/windows/window.h"

#include <string>

// The hidden timeline window of a new empty timeline in the package (an existing folder); null when
// the package cannot take it.
WindowRef IPCapture_Prepare_Timeline(const std::string& package);
// Hands the part (numbered from 1) to the timeline. False when the timeline cannot take it now, so
// the capture is behind live; true when taken in, or when there is no timeline to take it.
bool IPCapture_Append_Movie_Part(WindowRef timelineWindow, const std::string& package, UInt32 part, const std::string& partPath);
// Completes the capture timeline, if one was made: remaining parts added, the timeline and its
// movie saved. False when the package path cannot be referenced.
bool IPCapture_Complete_Timeline(WindowRef timelineWindow, const std::string& package);
