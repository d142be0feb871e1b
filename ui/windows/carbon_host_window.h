// The host window of the older document windows that stand in a Cocoa window of their own (the
// movie display, timeline, source movie, instance edit movie and legacy code windows, and the
// full-screen presentation): the layer's window, whose Carbon face is the older window, with its one
// content view through which its content is drawn, its two scrollers, and the drawing-context
// protocol through which the window objects draw outside a drawing pass. The host never holds its
// window object: it asks the registry for the kind of its own type each time, so that a host whose
// object is already gone does nothing. Main thread only.
//
// Creation: the owner makes the host with its style, takes its Carbon reference, then registers it
// and sends set_up_nswindow in the order of its kind (the timeline, source movie and legacy code
// windows register first; the movie display and instance edit movie set up first). An owner whose
// object answers the window's delegate calls sets that delegate after set_up_nswindow.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/info_panel_modes.h"

#include <functional>
#include <utility>

class NSWindow_Carbon_replacement_YL;

// The content view of a host window: it covers the content area under every other view of the
// window and draws the window's content into the window's backing image when it is asked to
// display (marked as needing display, shown first, resized), by the type of its parent: the movie
// display (5) and source movie (7) fill their background and draw their object, the timeline (6)
// draws its object unless it is moving its scrollers (the request then waits), the instance edit
// movie (114) fills its background only (its movie view draws the movie), the legacy code window
// (119) draws its object; any other type draws nothing. The toolkit's copies of the backing image to
// the screen draw nothing here.
class NSView_content__Carbon_replacement_YL : public NSView {
public:
    explicit NSView_content__Carbon_replacement_YL(NSRect frame);
    ~NSView_content__Carbon_replacement_YL() override;

    void drawRect(NSRect dirtyRect) override;
    void setNeedsDisplay(bool needs) override;
    void setNeedsDisplayInRect(NSRect rect) override;
    void setFrame(NSRect frame) override;
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

    // Nothing unless a custom background is allowed; a missing colour becomes black first. The
    // rectangle of the backing image is filled with the colour.
    void fillViewBackgroudInRect(NSRect rect);
    // The background becomes the colour (allowed from now on) and the view needs display.
    void drawContentViewWithColor(NSColor* color);
    // Whether the parent is a movie display, source movie or instance edit movie window.
    bool isParentMovieWindow() const;
    // Stores the parent (not retained); a movie window's view then redisplays after the machine
    // wakes from sleep.
    void set_window_ns_parent(NSWindow_Carbon_replacement_YL* window);
    NSWindow_Carbon_replacement_YL* window_ns_parent() const { return window_ns_parent_; }
    // The view needs display, asked on the main queue.
    void wakeUpFromSleep(const NSNotification& notification);

    bool allowCustomBackgroundColor() const { return allowCustomBackgroundColor_; }
    void setAllowCustomBackgroundColor(bool allow) { allowCustomBackgroundColor_ = allow; }
    // Null when none; not owned by the caller.
    NSColor* customBackgroundColor() const { return customBackgroundColor_.get(); }
    void setCustomBackgroundColor(NSColor* color) { customBackgroundColor_ = CFRef<NSColor*>::retain(color); }
    // Whether the view observes the wake from sleep.
    bool observesWake() const { return wakeObserver_ != 0; }

private:
    NSWindow_Carbon_replacement_YL* window_ns_parent_ = nullptr;
    bool allowCustomBackgroundColor_ = false;
    CFRef<NSColor*> customBackgroundColor_;
    NSNotificationCenter::Token wakeObserver_ = 0;
    bool displayAsked_ = true;   // a display was asked since the content was last drawn
    bool drawing_ = false;
};

// Told of the mouse by the owner of a host window; the host itself never calls it.
class KQMouseEventDelegate {
public:
    virtual ~KQMouseEventDelegate() = default;
};

class NSWindow_Carbon_replacement_YL : public NSWindow, public NSWindowDelegate, public KQInspectorFocusResponder {
public:
    NSWindow_Carbon_replacement_YL(NSRect contentRect, NSWindowStyleMask style);
    NSWindow_Carbon_replacement_YL(double contentWidth, double contentHeight);
    ~NSWindow_Carbon_replacement_YL() override;

    // The host of a live reference; null for any other window.
    static NSWindow_Carbon_replacement_YL* of(WindowRef window);

    // Prepares the host and its content view, in this order: the accessibility group of its type
    // is scheduled (when automated testing is on), the scrollers, contexts and show state are
    // cleared, the window becomes its own delegate, its next responder the beep-silencing
    // responder, it is released when closed, the content view is made over the whole content (in
    // a plain content view made first when the window has none), the background colour of its
    // type is set on the main queue (so that a window registered right after set-up gets its
    // own), the content view follows the window's size and knows its parent, then the custom
    // buttons and the scrolling controls of its type are made. 0.
    SInt32 set_up_nswindow();
    // The zoom buttons of a timeline, the buttons of a source movie window; nothing for another
    // type or a window without its object.
    void set_up_custom_buttons();
    // A timeline's two scrollers, stored in the scroller slots with the action
    // SCROLL_BAR__respond:; nothing for another type. 0.
    SInt32 set_up_scrolling_controls();
    // A scroller's action: handed to the timeline of a timeline window; nothing for another type.
    void SCROLL_BAR__respond(NSScroller* sender);
    // Movie windows (5, 7, 114) get a black content view, a timeline the standard window
    // background, any other window a black background.
    void asyncUpdatingBackgroundColor();
    // The content view; null before set-up. Not owned by the caller.
    NSView_content__Carbon_replacement_YL* c_main_content_NSView() const { return c_main_content_NSView_.get(); }
    // Retained; null when none. Not owned by the caller.
    NSScroller* c_horizontal_scroller() const { return c_horizontal_scroller_.get(); }
    NSScroller* c_vertical_scroller() const { return c_vertical_scroller_.get(); }
    void set_c_horizontal_scroller(NSScroller* scroller) { c_horizontal_scroller_ = CFRef<NSScroller*>::retain(scroller); }
    void set_c_vertical_scroller(NSScroller* scroller) { c_vertical_scroller_ = CFRef<NSScroller*>::retain(scroller); }
    // Told of the mouse by its owner; not retained, never called by the host.
    KQMouseEventDelegate* mouseEventDelegate() const { return mouseEventDelegate_; }
    void setMouseEventDelegate(KQMouseEventDelegate* delegate) { mouseEventDelegate_ = delegate; }

    // The inspector's owner for the window: what the owner's question answers (the drawing over a
    // movie window's movie), asked each time; null without a question, as for every window that
    // offers no inspector.
    NSObject* inspectorFocusOwner() override { return inspectorFocusOwnerQuery_ ? inspectorFocusOwnerQuery_() : nullptr; }
    void setInspectorFocusOwnerQuery(std::function<NSObject*()> query) { inspectorFocusOwnerQuery_ = std::move(query); }

    // The marked views display and the content is drawn; a timeline or spreadsheet window does
    // both inside one nest of disabled screen updates.
    void displayIfNeeded() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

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
    CFRef<NSView_content__Carbon_replacement_YL*> c_main_content_NSView_;
    CFRef<NSScroller*> c_horizontal_scroller_;
    CFRef<NSScroller*> c_vertical_scroller_;
    NSGraphicsContext* c_DRAG_secondary_current_NSGraphicsContext = nullptr;
    KQMouseEventDelegate* mouseEventDelegate_ = nullptr;
    CGContextRef p_current_CGContextRef = nullptr;
    NSGraphicsContext* p_current_NSGraphicsContext = nullptr;
    SInt32 dont_show_window_yet_ = 0;
    std::function<NSObject*()> inspectorFocusOwnerQuery_;
};

// A new hidden host window of the global content bounds and the style, whose Carbon face is a
// document window as the toolbox makes one (not released when closed: DisposeWindow ends it).
WindowRef WINDOW__Create_Carbon_Host_Window(const Rect& bounds, NSWindowStyleMask style);
