// Windows: the one window object of the layer, seen from the Cocoa side (its Carbon side is the
// WindowRef of platform/toolbox/window_ref.h; windowRef_() and fromWindowRef() pass between the two).
//
// - Frames are in the bottom-left system of the screens (screen_service.h); the content area is the
//   frame less the title bar of a titled window. Every window has a backing image of its content
//   size (its QuickDraw port, the target of its graphics contexts), drawn at any time and copied to
//   the screen on paint. A shown titled window lies inside the visible frame of its screen with the
//   window manager's frame and the bars above its content; a move or resize by the window manager
//   becomes its frame, and its children follow. A borderless window whose frame is a screen's frame
//   shows full screen there. The layer keeps the order of the windows, front to back, hidden ones
//   included, grouped by level (higher in front), and the key, main and user-focus windows; ordering
//   a window out or closing it hands its roles to the frontmost visible window that can take them.
// - A window is live from its creation until it is closed; only live windows are among windows()
//   and returned by lookups. Closing a window released when closed autoreleases the creator's one.
// - A window is a responder after its first responder and content view; its next responder is the
//   application. sendEvent routes the events of its views: a mouse-down to the view that the
//   content view's hit test answers (making it first responder when it accepts), drags and the
//   mouse-up to that same view, a right-click and the scroll wheel to the view under the mouse,
//   keys to the first responder, mouse moves to the tracking areas under the mouse and, when the
//   window accepts mouse-moved events, to the first responder.
//
// Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/responder.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using NSWindowStyleMask = NSUInteger;
enum : NSWindowStyleMask {
    NSWindowStyleMaskBorderless = 0,
    NSWindowStyleMaskTitled = 1 << 0,
    NSWindowStyleMaskClosable = 1 << 1,
    NSWindowStyleMaskMiniaturizable = 1 << 2,
    NSWindowStyleMaskResizable = 1 << 3,
    NSWindowStyleMaskUtilityWindow = 1 << 4,
};

enum NSWindowOrderingMode : NSInteger {
    NSWindowBelow = -1,
    NSWindowOut = 0,
    NSWindowAbove = 1,
};

enum : NSInteger {
    NSNormalWindowLevel = 0,
    NSFloatingWindowLevel = 3,
    NSModalPanelWindowLevel = 8,
    NSStatusWindowLevel = 25,
    NSPopUpMenuWindowLevel = 101,
    NSScreenSaverWindowLevel = 1000,
};

class NSToolbar;
class NSView;
class NSWindow;

// Posted on the default notification centre (platform/appkit/services/notification_center.h) as a window
// leaves the layer: closed, disposed, or destroyed while live. The object is the NSWindow*, still
// live during the post.
extern const CFStringRef NSWindowWillCloseNotification;
// Posted on the default centre after a window has become the key (main) window by any of the
// calls below or the user's activation; the object is the NSWindow*. Nothing is posted when the
// role passes to no window.
extern const CFStringRef NSWindowDidBecomeKeyNotification;
extern const CFStringRef NSWindowDidBecomeMainNotification;
// Posted on the default centre after the user or the window manager has minimised a window, or
// brought it back; the object is the NSWindow*.
extern const CFStringRef NSWindowDidMiniaturizeNotification;
extern const CFStringRef NSWindowDidDeminiaturizeNotification;
// Posted on the default centre after the user focus window (the window of keyboard input of the
// older windows, userFocusWindow) has changed: the former one, when still live, is told that it
// relinquished the focus, then the new one that it acquired it. The object is the NSWindow*.
extern const CFStringRef NSWindowFocusRelinquishNotification;
extern const CFStringRef NSWindowFocusAcquiredNotification;
// Posted on the default centre after the user or the window manager has moved a window (its
// frame's origin changed); moves the program makes itself post nothing. The object is the NSWindow*.
// The same moves post NSWindowWillMoveNotification first, before the child windows follow.
extern const CFStringRef NSWindowWillMoveNotification;
extern const CFStringRef NSWindowDidMoveNotification;
// Posted after such a move when the window's centre now lies on another screen than before.
extern const CFStringRef NSWindowDidChangeScreenNotification;
// Posted on the default centre after the user or the window manager has resized a window made
// through the Carbon calls (carbonClass() not 0), after NSWindowDidResizeNotification: its port
// has the new size and its content must be drawn again (the toolbox's window update event). The
// object is the NSWindow*.
extern const CFStringRef NSWindowContentUpdateNotification;

// Told before a window closes. Not retained by the window.
class NSWindowDelegate {
public:
    virtual ~NSWindowDelegate() = default;
    // False refuses a close asked for by performClose() or the close button.
    virtual bool windowShouldClose(NSWindow* sender) { return true; }
    virtual void windowWillClose(NSWindow* window) {}
    // Asked, with the frame the screen offers, when the user maximises the window (its zoom
    // button); false keeps the window's own frame, the delegate arranging the window itself.
    virtual bool windowShouldZoom_toFrame(NSWindow* window, NSRect newFrame) { return true; }
};

class NSWindow : public NSResponder, public OpaqueWindowPtr {
public:
    // A hidden window with the content rectangle (screen coordinates) and the style, in front of
    // the windows of its level. The creator holds one reference.
    NSWindow(NSRect contentRect, NSWindowStyleMask style);
    // A titled, closable, miniaturisable and resizable window with the content size, at the
    // bottom-left corner of screen 0.
    NSWindow(double contentWidth, double contentHeight);
    ~NSWindow() override;

    CFTypeID typeID() const override;

    // The two faces.
    WindowRef windowRef_() { return this; }
    // The window of a live reference; null for null or a reference that is not live.
    static NSWindow* fromWindowRef(WindowRef ref);

    // The live windows, front to back, hidden ones included.
    static std::vector<NSWindow*> windows();
    // The visible live windows, front to back.
    static std::vector<NSWindow*> orderedWindows();
    static NSWindow* windowWithWindowNumber(NSInteger number);
    static NSWindow* keyWindow();
    static NSWindow* mainWindow();
    // True while the window is live (created and not closed).
    static bool isLive(const NSWindow* window);

    // Geometry.
    NSRect frame() const { return frame_; }
    // Moves and resizes; the backing image follows the content size. display has no effect.
    void setFrame_display(NSRect frame, bool display);
    void setFrameOrigin(NSPoint origin);
    NSWindowStyleMask styleMask() const { return style_; }
    // Changes the closable, miniaturisable and resizable bits (without resizable the user cannot
    // resize), or makes the window borderless: the frame stays and the content grows into it.
    void setStyleMask(NSWindowStyleMask style);
    // Limits of the user's resizing of the content (the code's frame changes are not limited):
    // zero and the largest float when made; increments of 1 by 1. A window whose limits and style
    // were never changed is resized by the user freely, whatever its style.
    NSSize contentMinSize() const { return contentMinSize_; }
    void setContentMinSize(NSSize size);
    NSSize contentMaxSize() const { return contentMaxSize_; }
    void setContentMaxSize(NSSize size);
    NSSize contentResizeIncrements() const { return resizeIncrements_; }
    void setContentResizeIncrements(NSSize increments);
    bool showsResizeIndicator() const { return showsResizeIndicator_; }
    void setShowsResizeIndicator(bool shows) { showsResizeIndicator_ = shows; }
    NSRect contentRectForFrameRect(NSRect frame) const { return contentRectForFrameRect_styleMask(frame, style_); }
    NSRect frameRectForContentRect(NSRect content) const { return frameRectForContentRect_styleMask(content, style_); }
    static NSRect contentRectForFrameRect_styleMask(NSRect frame, NSWindowStyleMask style);
    static NSRect frameRectForContentRect_styleMask(NSRect content, NSWindowStyleMask style);
    static CGFloat titleBarHeight(NSWindowStyleMask style);
    // Between the window's base coordinates (y up from the content's bottom-left corner) and the
    // screens' coordinates.
    NSPoint convertBaseToScreen(NSPoint point) const;
    NSPoint convertScreenToBase(NSPoint point) const;
    NSRect convertRectToScreen(NSRect rect) const;

    // Title: never null (empty by default); not owned by the caller. A null title becomes empty.
    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);

    // Alpha from 0 to 1; values outside are taken to the nearest end.
    CGFloat alphaValue() const { return alpha_; }
    void setAlphaValue(CGFloat alpha);

    // Whether the window paints its whole content (true unless set otherwise).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    NSInteger level() const { return level_; }
    // A window at the modal panel level is application-modal: while it is shown the other windows
    // take no input (NSApplication::isModalLoopRunning is then true).
    void setLevel(NSInteger level);
    NSInteger windowNumber() const { return number_; }

    // Ordering. Subclasses that watch their own ordering override the three calls together.
    bool isVisible() const { return visible_; }
    // Minimised by the user or the window manager.
    bool isMiniaturized() const;
    // Restores a minimised window to its former state.
    void deminiaturize();
    virtual void orderFront();
    virtual void orderOut();
    void makeKeyAndOrderFront();
    // Shows the window directly above or below the window of that number (0: in front of or
    // behind all windows of its level); NSWindowOut orders it out.
    virtual void orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber);

    // A window that hides on deactivation is ordered out (orderOut) as the application resigns
    // active when it is visible, and ordered in again (orderFront) as the application becomes
    // active. False when made.
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool hides) { hidesOnDeactivate_ = hides; }
    // Inside the layer: the application's activation changed.
    static void applicationActiveChanged_(bool active);

    // The name under which the frame is remembered (window_frame_autosave.h): setting a name
    // moves the window to the frame stored under it, when there is a usable one, and from then
    // on every change of the frame is stored under it. Empty by default; null clears it.
    CFStringRef frameAutosaveName() const { return frameAutosaveName_.get(); }
    void setFrameAutosaveName(CFStringRef name);

    // Child windows lie over their parent and move with it: a move of the parent moves each child
    // by the same offset. Adding orders a visible child directly above (below) the parent and takes
    // it from any former parent; a hidden child stays hidden. Closing either side detaches them.
    // Neither side retains the other.
    void addChildWindow_ordered(NSWindow* child, NSWindowOrderingMode place);
    void removeChildWindow(NSWindow* child);
    NSWindow* parentWindow() const { return parent_; }
    const std::vector<NSWindow*>& childWindows() const { return children_; }

    // Key and main status.
    virtual bool canBecomeKeyWindow() const;
    virtual bool canBecomeMainWindow() const;
    bool isKeyWindow() const { return keyWindow() == this; }
    bool isMainWindow() const { return mainWindow() == this; }
    // Make the window key or main when it can become so; otherwise nothing changes.
    void makeKeyWindow();
    void makeMainWindow();
    // Told after the window has become the main window (by any of the calls here); does nothing
    // unless a subclass overrides it.
    virtual void becomeMainWindow() {}

    // Closing. close() takes the window out of the layer for good; performClose() asks the
    // delegate first, as a click on the close button does.
    virtual void close();
    void performClose();
    bool isReleasedWhenClosed() const { return releasedWhenClosed_; }
    void setReleasedWhenClosed(bool released) { releasedWhenClosed_ = released; }
    NSWindowDelegate* delegate() const { return delegate_; }
    void setDelegate(NSWindowDelegate* delegate) { delegate_ = delegate; }

    // Linux has no global menu bar: a titled window that is not a utility window shows the main
    // menu in a bar of its own above its content, unless told not to (a dialog whose commands are
    // its buttons); a sheet never does. The content keeps its size.
    bool showsMainMenu() const { return showsMainMenu_; }
    void setShowsMainMenu(bool shows);

    // The toolbar shown above the content (retained; null: none). The content keeps its size.
    NSToolbar* toolbar() const { return toolbar_.get(); }
    void setToolbar(NSToolbar* toolbar);
    // The height of the bars the toolkit window shows above the content (its menu bar and
    // toolbar), which the frame does not hold; 0 before the window is shown.
    CGFloat barsAboveContentHeight() const;

    // Sheets: one sheet at a time, shown attached to the window (hanging from the top of its
    // content area, centred across it) until it is ended.
    NSWindow* attachedSheet() const { return sheet_; }
    void beginSheet(NSWindow* sheet);
    void endSheet(NSWindow* sheet);

    // Values attached under a key object (compared by identity), retained while attached and
    // released with the window; a null value removes the key. Not owned by the caller.
    void setAssociatedObject(const void* key, CFTypeRef value);
    CFTypeRef associatedObject(const void* key) const;

    // Display of the views: display() paints every view of the window now, displayIfNeeded() the
    // views marked as needing display. The layer calls displayIfNeeded() before the toolkit paints
    // a shown window while any of its views is marked; copies of the backing image are no display.
    virtual void display();
    virtual void displayIfNeeded();

    // Events of the window's views (see above); events of a closed window are dropped.
    virtual void sendEvent(const NSEvent* event);
    // The first responder: a view of the window (first_responder.h), else the window itself.
    NSResponder* firstResponder() const;
    // A view of the window (see NSWindow_makeFirstResponder) or the window itself (null too).
    bool makeFirstResponder(NSResponder* responder);
    bool acceptsMouseMovedEvents() const { return acceptsMouseMovedEvents_; }
    void setAcceptsMouseMovedEvents(bool accepts) { acceptsMouseMovedEvents_ = accepts; }
    // A window that ignores mouse events lets clicks and moves through to the window below it.
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    void setIgnoresMouseEvents(bool ignores);
    // The key-view loop: the next (previous) valid key view of the first responder, or of the
    // initial first responder when the window itself is first responder, becomes first responder.
    void selectNextKeyView(NSObject* sender);
    void selectPreviousKeyView(NSObject* sender);
    // Not retained; null when none.
    NSView* initialFirstResponder() const { return initialFirstResponder_; }
    void setInitialFirstResponder(NSView* view) { initialFirstResponder_ = view; }
    // Makes the views' cursor rectangles again before the cursor is next chosen.
    void invalidateCursorRectsForView(NSView* view);

    // The Carbon side (the calls of platform/toolbox/windows/window.h stand on these).
    // Shows without moving in the order, taking the free roles (see the Window Manager calls).
    void showInPlace();
    // Front of its level and active (key, main, user focus as far as it can take each).
    void select();
    // Front of its level, visibility and roles unchanged.
    void bringToFront();
    // Directly behind the other window, or behind all windows when other is null; the active roles
    // pass to the frontmost visible window that can take them.
    void sendBehind(NSWindow* other);
    static NSWindow* userFocusWindow();
    static void setUserFocusWindow(NSWindow* window);
    // Device pixels per point where the window shows; the backing image has as many per point.
    CGFloat backingScaleFactor() const;
    // The QuickDraw port over the backing image, made on first use; owned by the window.
    CGrafPtr port();
    CGrafPtr portIfMade() const { return port_.get(); }
    RGBColor contentColor() const { return contentColor_; }
    void setContentColor(const RGBColor& color);
    WindowClass carbonClass() const { return carbonClass_; }
    void setCarbonClass(WindowClass windowClass) { carbonClass_ = windowClass; }
    void setCarbonProperty(PropertyCreator creator, PropertyTag tag, std::vector<std::uint8_t> bytes);
    const std::vector<std::uint8_t>* carbonProperty(PropertyCreator creator, PropertyTag tag) const;

    NSWindow(const NSWindow&) = delete;
    NSWindow& operator=(const NSWindow&) = delete;

    struct Host;   // the toolkit window that shows it; inside the layer only

private:
    enum class Role { Key, Main, Focus };

    void becomeKeyOnClick();
    // A mouse event of a window that ignores the mouse goes to the window below the pointer (the
    // one that took the press, for the drags and the release after it); false for other events.
    bool passMouseBelow(const NSEvent* event);

    void place(std::size_t index);
    static NSPoint keptOnScreen(NSPoint origin, NSSize size);
    static void keepChildrenAboveParents();
    void placeAtFrontOfLevel();
    void setShown(bool shown);
    void takeFreeRoles();
    void handOverRoles();
    void leaveLayer();
    bool canTake(Role role) const;
    void syncHostGeometry();
    void syncHostSizeLimits();
    void syncHostOrder();
    void contentSizeChanged();
    void adoptHostContentRect(NSRect content);
    void activatedByUser();
    void rememberFrame() const;

    NSRect frame_;
    NSWindowStyleMask style_;
    CFRef<CFStringRef> title_;
    CGFloat alpha_ = 1;
    NSInteger level_ = NSNormalWindowLevel;
    NSInteger number_;
    bool visible_ = false;
    bool opaque_ = true;
    bool live_ = true;
    bool releasedWhenClosed_ = true;
    bool showsMainMenu_ = true;
    NSWindowDelegate* delegate_ = nullptr;
    NSWindow* sheet_ = nullptr;
    NSWindow* sheetParent_ = nullptr;
    NSWindow* parent_ = nullptr;
    std::vector<NSWindow*> children_;
    std::map<const void*, CFRef<CFTypeRef>> associated_;
    RGBColor contentColor_{0xFFFF, 0xFFFF, 0xFFFF};
    WindowClass carbonClass_ = 0;
    std::map<std::pair<PropertyCreator, PropertyTag>, std::vector<std::uint8_t>> carbonProperties_;
    std::unique_ptr<OpaqueGrafPtr> port_;
    std::unique_ptr<Host> host_;
    // Events: the responder that took the mouse-down until the mouse-up (retained meanwhile) and
    // the tracking areas the mouse is in (compared by identity only).
    CFRef<NSResponder*> mouseDownResponder_;
    std::vector<const NSObject*> enteredAreas_;
    bool acceptsMouseMovedEvents_ = false;
    bool ignoresMouseEvents_ = false;
    NSInteger mousePassedTo_ = 0;   // the window number that took the press passed below
    NSView* initialFirstResponder_ = nullptr;
    CFRef<NSToolbar*> toolbar_;
    CFRef<CFStringRef> frameAutosaveName_;
    bool hidesOnDeactivate_ = false;
    NSSize contentMinSize_{0, 0};
    NSSize contentMaxSize_{3.4028234663852886e38, 3.4028234663852886e38};
    NSSize resizeIncrements_{1, 1};
    bool showsResizeIndicator_ = true;
    bool sizeLimited_ = false;   // limits or the style changed since the window was made
    bool hiddenByDeactivation_ = false;
};
