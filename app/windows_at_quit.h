// The document windows open at quit, remembered in the user defaults under "windows open at
// quit" (key "windows": one dictionary per window, front-most first, with its title, document
// path under "URL", frame, "visible on quit" and full window type), and their documents opened
// again at the next start. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"

// Records the visible timeline, movie organiser, legacy code window, spreadsheet and code window
// windows when windows stay open across quitting (KQCloseWindowsWhenQuittingApplication false);
// otherwise records none. Replaces the earlier record. 0.
SInt32 USER_DEFAULTS__Save_Open_Windows_details_on_QUIT();
// Unless Escape is held, opens the recorded documents that still exist, the front-most last; the
// record stays. 0.
SInt32 USER_DEFAULTS__Open_remembered_windows_on_START();
// The file URL of the document the window shows (a new URL the caller releases), or null.
CFURLRef FILE__get_NSURL_for_WINDOW(NSWindow* window);
