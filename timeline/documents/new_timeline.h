// A new timeline from the menu, and linking a movie to the front timeline through a dialog.
// Main thread.
#pragma once

#include "platform/cf/types.h"

class NSWindow;

// Asks for a movie and links it to the timeline of the window (the front timeline window when
// null): "Please create a new Timeline or open an existing Timeline." without one; a timeline that
// has a movie asks first whether to replace it; a linked movie leaves the timeline changed, so that
// its file comes to name the movie. Cancelling closes the timeline window only when it
// is new (no file) and holds no instance, the caller does not keep it and Option is not held.
// skipPackage is set to 1: no package question follows. 0.
SInt32 SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(NSWindow* window, long& skipPackage,
                                                                               bool keepWindow);

// A new timeline window, shown and selected, with one row unless noFirstRow is set or Option is
// held, marked changed; then the movie link dialog (keepWindow: the window stays when no movie is
// linked). The front timeline window afterwards, or null.
NSWindow* Do_new_Time_Line_Window_from_menu(bool noFirstRow, bool keepWindow);
NSWindow* Do_new_Time_Line_Window_from_menu(bool noFirstRow);
