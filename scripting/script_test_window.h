// The script test window: a script of its own, not attached to any button or cell, edited and
// checked when typing pauses, run with all other scripts by its Execute button; the window shows
// the result of the last run. Windows > "Script test window" opens a new one each time; each lives
// until its window closes. Main thread only.
#pragma once

#include "platform/cf/string.h"

#include <string>

class NSTextView;
class NSWindow;
class script_data_threads_WX;

namespace scripttest {

// Opens a new test window in front.
void showNewTestWindow();
// The front-most test window's parts, for tests: null when none is open.
NSWindow* frontTestWindow();
NSTextView* frontTestWindowScriptView();
script_data_threads_WX* frontTestWindowRecord();
// The result line and the error line of the front-most test window ("" when none is open).
std::string frontTestWindowOutput();
std::string frontTestWindowError();
// Clicks the front-most test window's Execute button; false when none is open.
bool executeInFrontTestWindow();

}  // namespace scripttest
