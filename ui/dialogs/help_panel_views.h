// Two translucent panel views without state. NSView_help_WX draws a help balloon over the
// rectangle it is asked to draw: a light grey body with a blue title strip 20 points high across
// its top, corners of radius 5, both outlined in dark blue. NSView_overlay_WX draws a black,
// translucent panel with corners of radius 10 over that rectangle less 1 point. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"

class NSView_help_WX : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect dirtyRect) override;
};

class NSView_overlay_WX : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect dirtyRect) override;
};
