// The host window of the older document windows that stand in a Cocoa window of their own (the
// movie display, timeline, source movie, instance edit movie and legacy code windows): the layer's
// window, whose Carbon face is the older window, and the drawing-context protocol through which the
// window objects draw outside a drawing pass. The host never holds its window object: it asks the
// registry for the kind of its own type each time, so that a host whose object is already gone
// does nothing. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/window.h"
#include "platform/cf/array.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class NSWindow_Carbon_replacement_YL : public NSWindow {
public:
    NSWindow_Carbon_replacement_YL(NSRect contentRect, NSWindowStyleMask style);
    NSWindow_Carbon_replacement_YL(double contentWidth, double contentHeight);
    ~NSWindow_Carbon_replacement_YL() override;

    // The host of a live reference; null for any other window.
    static NSWindow_Carbon_replacement_YL* of(WindowRef window);

    // Draws the content now through the kind of the window's type (5, 6, 7, 114 and 119: the
    // movie display, timeline, source movie, instance edit movie and legacy code windows); nothing
    // for any other type or a window that is not registered. 0.
    SInt32 draw_Content();
    // The content view needs display.
    void dirty_main_content_NSView();
    // The frame one point wider and back, without display, so that the port follows the frame.
    void seFrame_Reset_QuickDraw_coordiantes();
    // A state that holds the window back from being shown; 0 when made.
    void dont_show_window_yet_set_state(SInt32 state) { dont_show_window_yet_ = state; }
    SInt32 dont_show_window_yet_get_state() const { return dont_show_window_yet_; }
    // Has no effect.
    void updateWindow() {}

    // The drawing-context protocol. The get calls lend a context, the finish calls take it back with
    // the flag the get gave: the outermost get of a nest makes the context (created true) and its
    // finish ends it; a nested get answers the same context with created false, and its finish does
    // nothing. Contexts on the Cocoa face draw in the bottom-left system of the content; the Core
    // Graphics context is the port's. Each may be null when no context could be made.
    NSGraphicsContext* get_cached_NSGraphicsContext(bool& created);
    void finish_cached_NSGraphicsContext(bool created);
    CGContextRef get_cached_cgContext(bool& created);
    void finish_cgContext(bool created);
    // A new context every time, ended by its finish call.
    NSGraphicsContext* get_new_NSGraphicsContext();
    void finish_new_NSGraphicsContext(NSGraphicsContext* context);

    // Open cached and Core Graphics contexts, and open new contexts; a finish lowers its count by
    // one whatever the count was.
    SInt32 p_context_balance_check = 0;
    SInt32 p_new_context_balance_check = 0;
    // The angle and audio areas of a movie window, one rectangle string (NSRectFromString) in
    // window coordinates each, for the window's accessibility group; null until an owner sets them.
    CFRef<CFArrayRef> numberOfAngleRects;
    CFRef<CFArrayRef> numberOfAudioRects;

private:
    CGContextRef p_current_CGContextRef = nullptr;
    NSGraphicsContext* p_current_NSGraphicsContext = nullptr;
    SInt32 dont_show_window_yet_ = 0;
};

// A new hidden host window of the global content bounds and the style, whose Carbon face is a
// document window as the toolbox makes one (not released when closed: DisposeWindow ends it).
WindowRef WINDOW__Create_Carbon_Host_Window(const Rect& bounds, NSWindowStyleMask style);
