// The time box of the movie ribbon: the movie's current time in a small framed grey box at the top
// of a movie display window. When the analyst has made a moment zero (an offset that is not 0),
// the box shows the distance to it: red before that moment, blue after. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// Draws the box with its top-left corner at the point (window content coordinates, y down) and
// sets box to its rectangle; a hidden window draws nothing and leaves box alone. fontOption
// chooses the point size (KQGetFrontSizeGiveFontOption); flag is passed to the frame.
void Draw_Time(NSWindow* window, Point topLeft, double seconds, Rect& box, SInt32 flag, SInt32 fontOption,
               double offsetSeconds);
// The point size of a font option: 1 → 12, 2 → 9, 3 → 12, 4 → 10, anything else 12.
SInt32 KQGetFrontSizeGiveFontOption(SInt32 fontOption);
// The colour of the time, and seconds made the value to show: black and unchanged for offset 0;
// otherwise t = seconds + offset, red (50000, 1000, 10000) with -t when t < 0, else blue
// (1000, 21000, 45000) with t.
RGBColor KQGetTextColorIfTimeHasBeenOffsetByClickingInIt(double& seconds, double offsetSeconds);
