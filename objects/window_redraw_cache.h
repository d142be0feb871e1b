// KQWindowRedrawCache: gathers the windows that edits need redrawn and redraws each of them once,
// at the next turn of the main queue, however many edits asked for it meanwhile. Main thread
// only: a call from another thread is reported and changes nothing. A window closed before the
// flush is skipped. Timeline windows redraw their row area and place their play-head line again,
// spreadsheet windows lay out and redraw their grid, movie organisers lay out and redraw their
// rows; a window of any other type is reported.
#pragma once

#include "platform/toolbox/windows/window.h"

class KQWindowRedrawCache {
public:
    KQWindowRedrawCache() = delete;
    // Not a valid way to make one (the class has only class operations): reported, and nil.
    static KQWindowRedrawCache* init();

    // Marks the window for the next flush; the first window marked after a flush schedules it.
    static void redraw(WindowRef window);
    // Redraws every marked window that still exists, once, and forgets them all.
    static void redrawAllWindowsInCache();
};
