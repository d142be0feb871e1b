// The window of a view and the view of a window that takes the keyboard (its first responder).
// The first responder is held by the window (retained) until another view or none takes its
// place, or the window closes. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"

// The live window whose content view holds the view; null when the view is in none.
NSWindow* NSView_window(const NSView* view);

// Null when none (the window itself takes the keys). Not owned by the caller.
NSView* NSWindow_firstResponder(const NSWindow* window);
// The view becomes the first responder; null makes the window itself the first responder. The
// former first responder is asked to resign and the view to accept (acceptsFirstResponder) and
// become it; the view's widget takes the keyboard focus. False for a null window, a view that is
// not in that window, or a refusal (the first responder is then unchanged, or none when the
// former resigned but the view refused).
bool NSWindow_makeFirstResponder(NSWindow* window, NSView* view);
