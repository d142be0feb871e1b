// The code report of a timeline and its movie. Not built yet: asking for one tells the user so.
// Main thread only.
#pragma once

#include "platform/toolbox/window.h"

// Asks where to write the code report package of the timeline window and writes it.
void KQCodeReportTimelineExport(WindowRef timeline_window);
