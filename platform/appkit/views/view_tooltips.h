// Tooltips of parts of a view (the platform's tooltip rectangles): while the pointer rests in a
// rectangle (view coordinates) its text shows; elsewhere the view's own toolTip(), when it has one.
// The first rectangle added that holds the point wins. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/string.h"

class NSView;

void NSView_addToolTipRect(NSView* view, NSRect rect, CFStringRef text);
void NSView_removeAllToolTips(NSView* view);
// The text shown at the point; null when none. Not owned by the caller.
CFStringRef NSView_toolTipAtPoint(const NSView* view, NSPoint point);
