// The program's own tooltips, for views that compute their tip from the mouse position. One shared
// controller watches every dispatched event (the after-event notice) and a 0.5 s timer: once the
// mouse has rested for a second over a view that offers a tip, with no button held, the tip shows
// in a small borderless window under the pointer. It stays while the mouse remains over tip areas,
// for at most 10 s, fades 1 s after the mouse left them, and goes at once on a click or a key.
// While a menu is open the timer's passes wait. Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_animation.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

class NSEvent;

// A view that offers tips.
class ToolTipSource_XB {
public:
    virtual ~ToolTipSource_XB() = default;
    // The tip at the point (the view's coordinates), or null; not owned by the caller. wrap comes
    // set: a view that wants its tip on one long line clears it.
    virtual CFStringRef toolTipAtPoint_wrapText(NSPoint point, bool* wrap) const = 0;
};

// The tip's text on a pale yellow background with a faint frame, inset 3 points from the top and
// the bottom.
class ToolTipTextView_XB : public NSView {
public:
    explicit ToolTipTextView_XB(NSRect frame);

    static constexpr CGFloat kTextInsetHeight = 3;

    CFStringRef string() const { return string_.get(); }
    // The text and whether it wraps at 100 points; answers the size it needs, insets included.
    NSSize setString_wrapText(CFStringRef text, bool wrap);

    void drawRect(NSRect dirtyRect) override;
    void drawViewBackgroundInRect(NSRect rect);

private:
    CFRef<CFStringRef> string_;
};

class ToolTipWindow_XB : public NSWindow, public NSAnimationDelegate {
public:
    ToolTipWindow_XB();
    ~ToolTipWindow_XB() override;

    // Stops a fade-out, makes the window opaque and brings it to the front without making it key.
    void show();
    // Takes a shown window off the screen, fading or at once.
    void hide(bool fade);
    // Visible and not fading out.
    bool isShown() const;
    // Stops a fade-out and sizes the window to the text.
    void setString_wrapText(CFStringRef text, bool wrap);
    CFStringRef string() const;
    // Below the pointer (screen coordinates) by the cursor's height, or 30 points above it near the
    // bottom of the screen, and kept within the screen's left and right edges.
    void positionAtMouseLocation(NSPoint mouse);

    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }
    void close() override;
    void animationDidEnd(NSViewAnimation* animation) override;
    void animationDidStop(NSViewAnimation* animation) override;

private:
    bool isFading() const;
    // Stops a running fade (the window stays where the fade left it).
    void endFade();

    ToolTipTextView_XB* textView_;
    CFRef<NSViewAnimation*> fadeOut_;
};

class ToolTipController_XB {
public:
    static ToolTipController_XB* sharedToolTipController();
    // Makes the tooltip window, the 0.5 s timer and the event watch, once.
    void startup();
    ~ToolTipController_XB();

    ToolTipWindow_XB* toolTipWindow() const { return toolTipWindow_.get(); }

    // What the watch and the timer do (also for tests).
    void _handleEvent(const NSEvent* event);
    void _timerFired();
    // The tip of the view under the screen point, in the program's front window there; null when
    // none. wrap receives the view's choice.
    static CFStringRef toolTipAtScreenPoint(NSPoint point, bool* wrap);
    // Ends the controller's work (tests): the watch, the timer and the window.
    void shutdown();

private:
    ToolTipController_XB() = default;
    bool _tryShowToolTip();
    void _hideToolTip(bool fade);
    void _updateToolTipForEvent(const NSEvent* event);

    CFRef<ToolTipWindow_XB*> toolTipWindow_;
    CFRef<NSTimer*> timer_;
    NSNotificationCenter::Token observer_ = 0;
    bool lastEventCanPreceedToolTip_ = false;
    double lastEventTime_ = 0;
    double lastTimeInsideToolTipWindow_ = 0;
    double lastTimeToolTipChanged_ = 0;
    CFRef<CFStringRef> lastShownToolTip_;
};
