// Views that fit their controls once the controls' texts are known (after translation): a row
// container that places its subviews one after another with one stretching subview, a column
// container that gives its subviews one right edge, and the fitting of a view's controls and of
// the view around them. Frames are the platform's (y up); of the autoresizing mask only the
// flexible left margin, width and right margin count. Nothing is remembered between calls. Main
// thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"
#include "platform/cf/number.h"

// A row: the subviews from left to right with gaps of 5. The subview with a flexible width and the
// largest x stretches to fill the room between its left neighbours and the subviews on its right,
// which sit flush with the container's right edge. Without a flexible width of its own the
// container becomes as wide as its row.
class ExpandWidthAndPlaceSubviewContinuous_WX : public NSView {
public:
    using NSView::NSView;
    // Buttons are sized to fit but never below their former frame under 96 points wide; other
    // controls except text fields are sized to fit; inner containers lay out first.
    void update_size();
};

// A column: every subview (sized to fit first) ends at the right edge of the one that reaches
// furthest right; the container takes that width and keeps its right edge unless its right
// margin is flexible.
class ExpandWidthAndResizeSubviewWidths_WX : public NSView {
public:
    using NSView::NSView;
    void update_size();
};

// Sizes the controls of the view (of a box: the box's own) that can move to their contents,
// keeping each one's right edge, centre or x as its alignment and margins say, fits inner boxes
// and containers, and makes the view 20 points (plus a box's margins) wider than the right-most
// subview. Scroll views, bound, editable and fixed-margin views are left alone.
void shrink_view(NSView* view);
// Whether any subview of other intersects view in their window. False without other.
bool overlap_view(const NSView* view, const NSView* other);

// The order of the row: the larger x first, at equal x the wider first; -1, 0 or 1.
int order_views_x(const NSView* a, const NSView* b);
// Numbers by their float values, the larger first; -1, 0 or 1.
int floatSort(CFNumberRef a, CFNumberRef b);
