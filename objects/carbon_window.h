// CarbonWindow_XB: an object over one Carbon window of the older object family, with visibility,
// title, frame, ordering, redraw and disposal, and lookups of windows by type. It owns nothing:
// making one opens nothing and releasing it leaves the window open. It keeps the reference and the
// window's number, and asks anew on every call whether that very window is still open, so a
// closed window is never touched (and a new window at the same address is not taken for it).
// Operations on a window that has gone log an error and do nothing. Main thread only.
//
// The two free functions convert rectangles between Carbon screen coordinates (origin top left of
// the main screen, y down) and Cocoa screen coordinates (origin bottom left, y up).
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class CarbonWindow_XB : public NSObject {
public:
    // A new object over the reference (the caller releases it); the reference is not checked.
    static CarbonWindow_XB* initWithWindowRef_f(WindowRef window);
    // Not a valid way to make one: reported, and nil.
    static CarbonWindow_XB* init();

    // Autoreleased forms.
    static CarbonWindow_XB* f_carbonWindowWithWindowRef(WindowRef window);
    // Every window of the full window type, hidden ones included, front to back (autoreleased,
    // never nil).
    static NSArray* f_allCarbonWindowsOfType(SInt32 windowType);
    // The front window of the type, or nil.
    static CarbonWindow_XB* f_frontCarbonWindowOfType(SInt32 windowType);

    bool p_exists() const;
    WindowRef p_underlyingWindowRef() const { return window_; }
    bool p_visible() const;
    void setP_visible(bool visible);
    // A copy of the title (autoreleased), nil for a window that has gone.
    NSString* p_windowTitle() const;
    void setP_windowTitle(CFStringRef title);
    // The whole window (frame included) in Cocoa screen coordinates; zeros for a window that has gone.
    NSRect p_windowFrame() const;
    void setP_windowFrame(NSRect frame);
    void f_orderFront();
    // Asks the window redraw cache for one redraw of the window.
    void f_setNeedsDisplay();
    // Closes and disposes of the window with its save checks; the reference becomes null.
    void f_destroyWindow();

    // Unowned: stored and returned only.
    void* p_delegate() const { return delegate_; }
    void setP_delegate(void* delegate) { delegate_ = delegate; }

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit CarbonWindow_XB(WindowRef window);
    // True when the window still exists; logs the error otherwise.
    bool checkExists() const;

    WindowRef window_;
    NSInteger windowNumber_;
    void* delegate_ = nullptr;
};

// Carbon rectangle (top, left, bottom, right) to a Cocoa rectangle, and back.
NSRect ScreenNSRectFromUnflippedScreenRect_XB(Rect rect);
Rect ScreenRectFromFlippedScreenNSRect_XB(NSRect rect);
