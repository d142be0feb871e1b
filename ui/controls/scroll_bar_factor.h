// The thumb of a scroll bar: the view-size factor that the platform's thumb size takes for a
// visible part that is the proportion of the whole, and the rectangle the thumb covers.
#pragma once

#include "platform/toolbox/quickdraw.h"

struct BASE_Scroll_Bar;

// The proportion bounded to 0.0001..0.9999, then p / (1 - p) bounded to 0.0001..1000.
double Get_ControlViewSize_factor_from_proportion(double proportion);

// The length of a scroll bar's arrow ends, in pixels.
inline constexpr SInt16 kScrollBarArrowLength = 15;

// The thumb of the bar drawn in `bounds` (vertical when taller than wide), in the bounds'
// coordinates: the track between the arrow ends times view size ÷ (range + view size), at least
// one arrow long and at most the track, placed along the track by the value. Empty when the bar
// cannot scroll (its range is 0) or has no track.
Rect Get_Control_Scrolling_Indicator_Rect(const Rect& bounds, const BASE_Scroll_Bar& bar);
