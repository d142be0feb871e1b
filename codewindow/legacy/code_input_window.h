// The window of a legacy code window (full type 119 on base type 102): it owns its window object
// (Code_Input_class__), draws the ribbon and each button as a rectangle of its colour with its
// name, and hands clicks on buttons to the presses of coding while the window codes. Opening and
// saving "CODE INPUT FILE" documents. Closing the window destroys its object. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/geometry.h"

#include <string>

// A button rectangle (window coordinates of the content) in a view of that height (y up), as
// scrolled.
CGRect CODE_INPUT__Button_View_Rect(const Code_Input_class__& window, const Rect& r, CGFloat viewHeight);
// What the visible buttons flagged c_needs_drawing paint, in a view of that size, within the
// content below the ribbon; empty when none.
CGRect CODE_INPUT__Flagged_Buttons_Rect(const Code_Input_class__& window, CGSize viewSize);

// A new legacy code window, titled "Code window" (made unique), 600 by 500, shown and selected
// unless hidden; null when no window could be made.
Code_Input_class__* Create_New_Code_Input_Window(bool hidden);

// Reads the file into a new hidden legacy window: 0 when a window was made (also for a file that
// stopped early, which the user is told opened in part), -1 when the file is open in a window
// already, is no code input file or no window could be made, the system error when the file
// cannot be read, -99 or -97 when a section names a button that does not exist (the window is
// then closed). Unless tellUser is false, the user is told why a file was refused or opened in part.
SInt32 Open_Code_Input_file_actual(const std::string& path, Code_Input_class__** made = nullptr, bool tellUser = true);
// File > Open of a legacy code window file: the window shows, in code mode, and comes to the
// front (a window already showing the file comes to the front). 0 when a window shows the file,
// 1 otherwise.
SInt32 Open_Code_Input_file(const std::string& path);

// Save (saveAs 0) and Save As (1): asks for a file when asked to or when the window has none.
// Hidden buttons are removed for good first. 1 saved, 0 cancelled, -1 failed or not a legacy code
// window, -2 no window ("No window to save.").
SInt32 Save_As_Code_Input(long saveAs, WindowRef window);
