// Rounded rectangles as paths of the current context (y up): corners are quarter ellipses of the
// radii (each held to half its side), drawn as Bézier curves. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"

// Adds the rectangle as a closed subpath of the current path.
void XBAddRoundedRectPath(CGContextRef context, NSRect rect, CGFloat xRadius, CGFloat yRadius);
