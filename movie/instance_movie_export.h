// Exporting one movie per selected instance of a timeline window. Not built yet: an export tells the
// user so. Main thread only.
#pragma once

#include "platform/toolbox/window.h"

class KQInstanceMovieExportController {
public:
    explicit KQInstanceMovieExportController(WindowRef timeline_window) : window_(timeline_window) {}
    // Exports the selected instances to the Brackwater destination.
    void exportToBrackwater();

private:
    WindowRef window_;
};
