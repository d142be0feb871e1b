// Zooming a legacy code window from its window's zoom (maximise) button: the first zoom fits the
// window to its buttons within its screen, the next one brings back the frame it had before; a
// resize by hand in between starts again with fitting. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

class NSWindow;

// The frame a zoom gives the window, and the frame to remember for the zoom after it (empty: the
// zoom goes back and forgets). Fitting scrolls to the origin along each axis that then shows all
// buttons. An empty frame without a screen.
struct CodeInputZoom {
    NSRect frame{};
    NSRect remember{};
};
CodeInputZoom Zoom_Window__get_optimal_rect_1010(Code_Input_class__& window, const NSWindow* host);
// Zooms the window's host (nothing for an empty frame).
void Zoom_Window(Code_Input_class__& window, NSWindow* host);
