// Save and Save As of the front document, routed to the saver of its window's kind. Main thread.
#pragma once

#include "platform/cf/types.h"

// Save (0) or Save As (1) of the front document: all movies stop, and the first visible window of
// a saveable type is saved by its kind's saver (a timeline window, or a source movie window for
// its timeline, a movie display window's movie through the movie save panel; the other kinds save
// nothing yet). The option goes to the timeline save. 0.
SInt32 Do_Save_and_Save_As(long saveAs, bool option);
