// Making and opening matrix windows for a timeline window (analysis/matrix/matrix_window.h), and
// the live code matrix, which is not built yet: asking for one tells the user so and makes nothing.
// Main thread only.
#pragma once

#include "analysis/matrix/matrix_window.h"
#include "platform/toolbox/windows/window.h"

// A live code matrix linked to the timeline window (mode 3); null when none was made.
WindowRef Create_Live_Code_Matrix(WindowRef timeline_window, SInt32 mode);
