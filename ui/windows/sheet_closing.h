// Ending a sheet, or closing a window, given by its Carbon window reference, as quitting does for
// the panels that a window shows as sheets. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Finds the application's window whose Carbon reference is the one given and ends it as the sheet
// of the window it hangs from (the sheet is ordered out). 1, or 0 when no window matches; a
// matching window that is not attached as a sheet is left alone.
SInt32 COCOA__sheet_close(WindowRef window);

// Finds the application's window of the Carbon reference; with endSheetFirst, a sheet attached to
// it is ended first; then the window is asked to close as its close button asks (its delegate may
// refuse). 1, or 0 when no window matches.
SInt32 COCOA__close(WindowRef window, bool endSheetFirst);
