// XBFlashWindow: a transient notice that shows up to three items stacked (a message above, an
// icon, a message below) in white on a translucent black panel with curved corners. A flash shows
// the window at full opacity, fades it out 2 seconds later and then calls its completion and
// orders the window out; the window can be flashed again. The window takes no key or main role.
// Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"

#include <functional>

class XBFlashWindow : public NSWindow {
public:
    using Completion = std::function<void()>;

    // A hidden notice centred on the screen frame (null: screen 0); every item may be null. The
    // creator holds one reference.
    static XBFlashWindow* initWithMessageAbove_icon_messageBelow_onScreen(CFStringRef above, NSImage* icon,
                                                                          CFStringRef below, const NSRect* screenFrame);
    ~XBFlashWindow() override;
    CFTypeID typeID() const override;

    // Ends a running flash (its completion runs) and begins a new one.
    void flash(Completion completion);
    // Ends a running flash at once; nothing when idle.
    void stopFlash();
    void close() override;
    bool isFlashing() const { return flashInProgress_; }

    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }

    // The items' frames in the content (y up), null items as empty rectangles.
    struct Layout {
        NSRect below{};
        NSRect icon{};
        NSRect above{};
        NSSize content{};
    };
    const Layout& layout() const { return layout_; }

    static constexpr double kSecondsBeforeFade = 2.0;
    static constexpr double kFadeSeconds = 0.5;

private:
    XBFlashWindow(CFStringRef above, NSImage* icon, CFStringRef below);
    void draw();
    void beginFlash(Completion completion);
    void endFlash();
    void startFade();
    void stopTimers();

    CFRef<CFStringRef> above_;
    CFRef<NSImage*> icon_;
    CFRef<CFStringRef> below_;
    Layout layout_;
    bool flashInProgress_ = false;
    Completion completion_;
    CFRef<NSTimer*> delay_;
    CFRef<NSTimer*> fade_;
    double fadeStart_ = 0;
};

// Fills the rectangle (y up) with corners of the radius, each arc as a run of short lines.
void XBFillRoundedRect(CGContextRef context, NSRect rect, CGFloat radius);
