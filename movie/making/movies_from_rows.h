// Instance-movie windows: keeping their number to a limit, closing them all, and presenting the
// front movie full screen. Main thread only.
#pragma once

#include "platform/toolbox/types.h"

// The resident memory of this process in megabytes; 0 when it cannot be read.
double KQResidentMemoryMegabytes();

// While this process holds more than 2500 MB of resident memory and more than 4 movie display
// windows are open, closes the backmost one; then closes the backmost ones while more than the
// limit (at least 1) are open. 0 at or under the limit; 1 when it stopped for another reason (200
// windows closed, or one that would not close).
SInt32 Dispose_last_Movie_Display_window_if_there_are_more_than(SInt32 limit);
// Closes every movie display window and instance edit movie window, front first.
void Close_all_instance_Movies();
// Presents the front movie full screen (nothing while one is presented). 0; -1 without a front movie.
SInt32 Present_Front_Movie(SInt32 unused, SInt32 option);
