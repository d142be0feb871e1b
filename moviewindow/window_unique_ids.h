// Finding the open timeline, movie organiser or spreadsheet window that a unique id names.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"

// The spreadsheet, movie organiser or timeline window whose unique id equals the id (ignoring
// case); ids of 4 characters or fewer name none. *host (may be null) receives its host window or
// null.
WindowRef UNIQUE_ID__Get_Window_from_ID(ConstStr255Param id, NSWindow** host = nullptr);
