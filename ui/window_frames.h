// Keeping window frames inside the visible area of a screen (Cocoa frames: origin at the bottom
// left of screen 0, y upwards). Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/screen_service.h"
#include "ui/window_bases.h"

// The frame moved down so that its top lies inside the visible area of the screen (the first
// screen when null; an empty area at the origin without screens). With all: also moved up to the
// area's bottom (its height first cut to the area's when taller), right to the area's left edge,
// then left so that its right edge lies inside (the width is never cut). Nothing fails.
NSRect ConstrainFrameRectToScreen_XB(NSRect frame, const platform::ScreenFrames* screen, bool all);

// The base of the newer Cocoa windows: as it is ordered onto the screen its frame is constrained
// (constrainFrameRect_toScreen) on the screen that suits it best, so that its top edge lies inside
// that screen's visible area.
class NSWindow_XB : public KQWindow {
public:
    using KQWindow::KQWindow;

    // The frame with its top edge moved into the screen's visible area (ConstrainFrameRectToScreen_XB
    // without all sides).
    virtual NSRect constrainFrameRect_toScreen(NSRect frame, const platform::ScreenFrames* screen) const;

    void orderFront() override;
    void orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber) override;
};
