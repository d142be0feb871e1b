// The area that a context's drawing can still reach, for code that skips what lies outside it.
#pragma once

#include "platform/appkit/graphics.h"

// The bounding box of the clip in user space: the whole target when nothing clips it; the zero
// rectangle for a null context.
CGRect CGContextGetClipBoundingBox(CGContextRef context);
