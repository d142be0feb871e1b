// The edit window of one outbound connection, opened from the communication window: a new one
// (address, port, time-out and password, the last address, port and time-out entered offered
// again) or an existing one, a discovered connection showing only its name, password and switches.
// OK checks the fields in order (the first failure is told and the window stays open) and adds or
// changes the connection; Test runs one synchronisation with the values typed, showing a progress
// sheet until it ends, and tells its result, saving nothing. One edit window at a time. Main thread.
#pragma once

class NSWindow;

// Makes and shows the edit window of the connection id (-1: a new one), or brings the open one to
// front; null when the id is unknown ("Values not found" on the console).
NSWindow* clientWindow(int connectionId);
// The open edit window; null when none.
NSWindow* COMM__edit_window_if_open();
// Shows the indeterminate progress sheet on the parent and returns it; null without a parent
// ("Alert does not have window!" on the console). The caller ends the sheet and closes it.
NSWindow* COMM__Alert_Wait_Indeterminate(NSWindow* parent);
// The progress sheet while Test runs; null otherwise.
NSWindow* COMM__test_progress_sheet();
