// The window of a view and the view of a window that takes the keyboard (its first responder).
// The first responder is held by the window (retained) until another view or none takes its
// place, or the window closes. Main thread only.
#pragma once

#include "platform/appkit/view.h"

// The live window whose content view holds the view; null when the view is in none.
NSWindow* NSView_window(const NSView* view);

// Null when none. Not owned by the caller.
NSView* NSWindow_firstResponder(const NSWindow* window);
// The view becomes the first responder; null clears it. False for a null window or a view that
// is not in that window.
bool NSWindow_makeFirstResponder(NSWindow* window, NSView* view);
