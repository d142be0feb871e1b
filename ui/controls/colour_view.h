// Colour_View_WX: an inset, bordered area. A redraw of the inner area only (the bounds less 3 on
// every side) fills it with background_colour; any other redraw draws the whole look: a rounded
// rectangle (radius 5) over the bounds less 0.5 in a gradient from top_border_colour at the top to
// bottom_border_colour at the bottom, then the indent background over the bounds less 2, which
// leaves a 1.5-point border. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"

class Colour_View_WX : public NSView {
public:
    using NSView::NSView;

    // The three colours of the indent look (ui/indent_colours.h).
    void prepare_vars();

    NSColor* background_colour() const { return background_.get(); }
    void setBackground_colour(NSColor* colour) { background_ = CFRef<NSColor*>::retain(colour); }
    NSColor* top_border_colour() const { return topBorder_.get(); }
    void setTop_border_colour(NSColor* colour) { topBorder_ = CFRef<NSColor*>::retain(colour); }
    NSColor* bottom_border_colour() const { return bottomBorder_.get(); }
    void setBottom_border_colour(NSColor* colour) { bottomBorder_ = CFRef<NSColor*>::retain(colour); }

    void drawRect(NSRect dirtyRect) override;

private:
    CFRef<NSColor*> background_;
    CFRef<NSColor*> topBorder_;
    CFRef<NSColor*> bottomBorder_;
};
