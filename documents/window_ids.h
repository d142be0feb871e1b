// The document windows that carry a unique id (spreadsheet, movie organiser and timeline windows):
// the window of an id and the id of a window. Ids are byte strings compared exactly. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The first spreadsheet, movie organiser or timeline window, front to back, whose object holds the
// id; null for an id shorter than 5 characters or when none. For a timeline window, nswindow
// receives its Cocoa window; it is left alone otherwise.
WindowRef UNIQUE_ID__Get_Window_from_ID(ConstStr255Param id, NSWindow*& nswindow);
// id receives the unique id of a spreadsheet, movie organiser or timeline window, which first gets
// a new id when it holds fewer than 10 characters; empty for any other window. -1 for a null
// window, else 0.
SInt32 Get_UNIQUE_ID_for_Window(WindowRef window, StringPtr id);
