// Titles of the program's windows: the byte-string forms (Str255 in the interface language's
// encoding) compare loosely (case and diacritics ignored), the Core Foundation forms exactly.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The loose comparison of titles: case and diacritics ignored.
inline constexpr CFOptionFlags kLooseTitleCompare = kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive;

// Whether the window's title equals the text under the kCFCompare options; false for a null text.
bool windowTitleEquals(WindowRef window, CFStringRef text, CFOptionFlags options);

// 1 when a window of the window list (hidden ones included) has exactly this title (case
// significant); 0 otherwise, also for a null title and while no window is visible.
SInt32 Does_a_Window_Have_this_Name(CFStringRef title);
// Makes the title unique among the windows of the window list (hidden ones included, also while
// no window is visible): the title itself, else the title followed by " [2]",
// " [3]", ... up to " [5000]", the first that no window has. The caller's string is released and
// replaced by a new string that the caller owns; when every candidate is taken it stays as it was.
// A null title is left alone.
void Create_Unique_Window_Name(CFStringRef& title);
// The first program window of the window list (hidden ones included) titled exactly so (case
// significant), or null.
WindowRef Window_With_Title(CFStringRef title);

// 1 when a program window's title equals the title ignoring case and diacritics; 0 otherwise, also
// while no window is visible.
SInt32 Does_a_Window_Have_this_Name(ConstStr255Param title);
// Makes the title unique among the program windows, in place: the title itself, else its first 26
// characters followed by " [2]", " [3]", ... up to " [3000]", every candidate cut to 31
// characters; the first that no window has (loosely) replaces it. When every candidate is taken
// the title stays as it was.
void Create_Unique_Window_Name(StringPtr title);
// The next untitled document name: the translated "Document", two spaces and a number counted
// from 1 over the run.
void Create_Unique_Window_Document_Name(StringPtr out);

// Sets the title only when it differs from the current one (case and diacritics count).
void SetWTitle_if_different(WindowRef window, ConstStr255Param title);
// With a Cocoa window: sets the title in every case; otherwise SetWTitle_if_different.
void WINDOW__SetWTitle_if_different(NSWindow* nswindow, WindowRef window, ConstStr255Param title);
