// Keeping window frames inside the visible area of a screen (Cocoa frames: origin at the bottom
// left of screen 0, y upwards). Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/screen_service.h"

// The frame moved down so that its top lies inside the visible area of the screen (the first
// screen when null; an empty area at the origin without screens). With all: also moved up to the
// area's bottom (its height first cut to the area's when taller), right to the area's left edge,
// then left so that its right edge lies inside (the width is never cut). Nothing fails.
NSRect ConstrainFrameRectToScreen_XB(NSRect frame, const platform::ScreenFrames* screen, bool all);
