// Making and opening matrix windows for a timeline window. The matrix windows are not built yet:
// each call tells the user so and makes nothing. Main thread only.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/window.h"

// A new matrix window counting the timeline window's instances; null when none was made.
WindowRef MATRIX__create2(WindowRef timeline_window);
// The matrix file opened into a matrix window of the timeline window; null when none was made.
WindowRef MATRIX__open(CFURLRef file, WindowRef timeline_window);
// A live code matrix linked to the timeline window (mode 3); null when none was made.
WindowRef Create_Live_Code_Matrix(WindowRef timeline_window, SInt32 mode);
