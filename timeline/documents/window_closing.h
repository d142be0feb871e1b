// Closing timeline windows, and the document windows one by one at quit.
//
// - A timeline window closes only through its timeline's check
//   (Dispose_Time_Line_Window_With_Save_Dialog_Check): a timeline being opened stays
//   silently; one that a capture records into stays while a capture window shows ("Capturing to
//   this window.", the capture window comes forward, a quit stops), else the check waits up to
//   10 s for the capture to end and then lets the capture release the timeline ("No longer
//   capturing to this window.", a quit stops) and goes on. Then its movie stops, the row name
//   panel editing one of its rows closes and,
//   when it has unsaved changes (auto-save first, when that preference is on), the user is asked
//   "Do you wish to save changes to '<title>'?" (Yes saves; No closes without saving; Cancel keeps
//   the window and clears g_Done_so_QUIT, and so does a save that is cancelled or fails). Once the
//   check allows it the timeline is deleted, which closes its movie, label and text windows.
// - The close box (and the window manager's close) of a timeline window asks the event loop to
//   close it; the close then runs as above. The request names the window, which is looked up again.
// - At quit the visible windows are closed from the front: timelines with their question, a
//   source movie window through its timeline, matrices with theirs, every other window through
//   its own close (whose question it asks), until one is cancelled.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;
class Time_Line__;

// Closes the timeline window with its timeline's check and deletes the timeline when the check
// allows it: 1 closed, 0 kept, -1 for a window without a timeline (nothing done).
SInt32 TIMELINE__Close_Window_with_Save_Check(WindowRef window);

// The closing loop of a quit: 0 when it ran to the end or stopped because g_Done_so_QUIT was
// cleared, 1 when a window's close reported the quit cancelled. The caller reads g_Done_so_QUIT.
SInt32 NSApp_terminate___Save_Handle_Files_At_Quit_Message();
SInt32 NSApp_terminate___Save_Handle_Files_At_Quit_Message__v2_1010();
// Closes one window at quit: 1 when g_Done_so_QUIT is clear afterwards, else 0.
SInt32 NSApp_terminate___Close_Window(NSWindow* window);

// File > Revert: whether the window's timeline has unsaved changes and a file to go back to.
bool TIMELINE__Can_Revert(WindowRef window);
// After the user agrees, the timeline is closed without saving and its file opened again in its
// place. 1 reverted; 0 when it cannot revert, the user declined or the file did not open again.
SInt32 TIMELINE__Revert_to_Saved(WindowRef window);

// Whether the timeline's window may close now: 1 when it may, after the
// unsaved changes were offered for saving and the windows hanging on it were put away; 0 when
// it stays (in use, or the user cancelled, which also stops a quit in progress).
SInt32 Dispose_Time_Line_Window_With_Save_Dialog_Check(Time_Line__& timeline);
