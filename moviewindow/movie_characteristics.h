// "Movie characteristics": a report on the front movie window's movie appended to the output
// text window (the text window titled "Output", made when there is none): its title, file,
// frame rate, data rate, duration, size, dimensions, tracks and the per-track details. Colours
// mark the title and values; the text window shows no bold or sizes. Main thread.
#pragma once

#include "platform/cf/types.h"

// The command: the message "Open a movie window first." without a front movie window. 0, or -1.
SInt32 DoMenu_Output_Movie_Analysis();
