// The window type lookups beside those of the registry: which Cocoa window a Carbon reference
// belongs to, whether a Cocoa window is the layer's wrapper around a plain Carbon window, and the
// front visible window. They allocate nothing, cache nothing and never report an error: a window
// that is none of these answers false or null. windowType_F, windowType_FB and windowType_BASE
// are in ui/windows/window_registry.h; NSWindow___from_ANY_WindowRef, NSWindow___from_COCOA_created_WindowRef
// and NSWindow__description_contains in core/window_services.h. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The same as NSWindow___from_ANY_WindowRef; the flag is not used.
NSWindow* NSWindow___from_ANY_WindowRef_withEventCyclingToAllowWindowToAppearInCocoaList(WindowRef window,
                                                                                          UInt8 cycle_events);
// True for a live window that the layer made as a plain Carbon window (it has a Carbon window
// class); false for null and for every other window.
Boolean WINDOW__is_a_Carbon_window(NSWindow* window);
// True for a registered window of type 142 that has its object: a matrix window. The capture
// replay window shares the type without an object; lookups of matrix windows skip it.
Boolean WINDOW__is_a_Matrix_window(WindowRef window);
// The first window, front to back, that is visible and of no floating kind; null when none.
NSWindow* WINDOW_LIST__Get_Front_Visible_NSWindow();
