// The log window of a legacy code window's side services: a plain text window without a file,
// kept behind every other window, whose text object the caller writes the log into. Main thread.
#pragma once

#include "platform/appkit/text/text_view.h"
#include "platform/cf/base.h"
#include "platform/toolbox/windows/window.h"

// A new text window titled as given, sent behind all windows and onto its best screen, hidden when
// asked, marked as a log window. The window, with its text in text; null (text null) when no text
// window could be made.
WindowRef Create_LOG_Window_with_Name_and_txObject(CFStringRef title, bool hidden, NSTextView*& text);
