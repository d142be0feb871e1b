// The opacity of a view: 1 (as made) opaque, 0 transparent, its subviews drawn with it. A view takes
// the mouse at any opacity, as it does on the platform. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"

class NSView;

CGFloat NSView_alphaValue(const NSView* view);
// Held between 0 and 1.
void NSView_setAlphaValue(NSView* view, CGFloat alpha);

namespace platform {

// Gives the view's widget the view's opacity (when the widget is made).
void applyViewOpacity(NSView* view);

}  // namespace platform
