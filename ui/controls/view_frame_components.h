// One component of a view's frame at a time: the getters answer 0 for no view; each setter sets
// the frame again with that one component replaced, so that the view's own frame rules apply.
// Main thread only.
#pragma once

#include "platform/appkit/views/view.h"

CGFloat p_width(const NSView* view);
CGFloat p_height(const NSView* view);
CGFloat p_originX(const NSView* view);
CGFloat p_originY(const NSView* view);
void setP_width(NSView* view, CGFloat width);
void setP_height(NSView* view, CGFloat height);
void setP_originX(NSView* view, CGFloat x);
void setP_originY(NSView* view, CGFloat y);
