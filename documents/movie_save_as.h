// Save As of a movie display window: the movie save panel asks for the file and the kind of movie,
// and the movie is written there stand-alone or as a reference movie; once written, the window
// no longer needs saving. Main thread.
#pragma once

#include "platform/toolbox/windows/window.h"

class NSWindow;

// 0, also when the panel was cancelled or the movie could not be written (the user is told);
// -1 when the window shows no movie.
SInt32 Save_As_MOVIE_Dialog__v3__1107(NSWindow* window, WindowRef windowRef);
