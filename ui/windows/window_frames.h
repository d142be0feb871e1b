// Keeping window frames inside the visible area of a screen (Cocoa frames: origin at the bottom
// left of screen 0, y upwards). Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/services/screen_service.h"
#include "ui/windows/window_bases.h"

// The frame moved down so that its top lies inside the visible area of the screen (the first
// screen when null; an empty area at the origin without screens). With all: also moved up to the
// area's bottom (its height first cut to the area's when taller), right to the area's left edge,
// then left so that its right edge lies inside (the width is never cut). Nothing fails.
NSRect ConstrainFrameRectToScreen_XB(NSRect frame, const platform::ScreenFrames* screen, bool all);

// The settings a delegate of an NSWindow_XB may answer; a delegate that is not one answers the
// defaults (both YES).
class NSWindow_XB_DelegateSettings {
public:
    virtual ~NSWindow_XB_DelegateSettings() = default;
    // Translate the window when its interface is loaded.
    virtual bool f_shouldAutoTranslate() { return true; }
    // Relayout the content view after the window is translated.
    virtual bool f_shouldRelayoutAfterTranslation() { return true; }
};

// The base of the newer Cocoa windows: once its interface is built (awakeFromNib) it translates
// itself unless its delegate says otherwise; as it is ordered onto the screen its frame is constrained
// (constrainFrameRect_toScreen) on the screen that suits it best, so that its top edge lies inside
// that screen's visible area.
class NSWindow_XB : public KQWindow {
public:
    using KQWindow::KQWindow;

    // The frame with its top edge moved into the screen's visible area (ConstrainFrameRectToScreen_XB
    // without all sides).
    virtual NSRect constrainFrameRect_toScreen(NSRect frame, const platform::ScreenFrames* screen) const;

    enum class DelegateSetting { shouldAutoTranslate, shouldRelayoutAfterTranslation };
    // The delegate's answer to the setting; the default when the delegate gives no settings.
    bool f_getDelegateSetting_withDefault(DelegateSetting setting, bool fallback) const;
    // Called once the window's views are built: translates the window (f_translate) when the
    // delegate's f_shouldAutoTranslate is on.
    void awakeFromNib();
    // Translates the window and everything in it, then relayouts its content view when the
    // delegate's f_shouldRelayoutAfterTranslation is on.
    void f_translate();

    void orderFront() override;
    void orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber) override;
};
