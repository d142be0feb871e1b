// One zoom step of the timeline's view about its play-head.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// A pinch of the trackpad: the magnification is gathered, then one zoom step (in for a spread)
// by |gathered / 500| + 1, or |gathered / 100| + 1 with Option held. A pinch that comes while
// the last one is applied is only gathered. Whether the magnification is positive.
bool NSEVENT__Magnify_Event(Time_Line__& timeline, float magnification);

// The zoom buttons' step: a click divides or multiplies the view's width by it, so that steps are
// even on a log scale and two clicks halve or double the view.
constexpr double kZoomButtonFactor = 1.4142135623730951;

// One zoom step of the view about the play-head (the view's centre without a movie): in when
// zoom_in, by the factor (0: 1.03); unless no_redraw, the window is redrawn. What
// Set_Movie_Times returns, or 0 when there is nothing to zoom (no movie and no fake duration).
SInt32 Zoom_Time_Bar(Time_Line__& timeline, SInt32 zoom_in, double factor, long no_redraw);
