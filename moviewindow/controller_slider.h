// The controller of a movie display window: the standard controller's slider inside a movie view
// (two levels below it), the drawing of chapter and instance markers and the cut section, and the
// conversions between movie times, seconds and proportions.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/media/qtmovie.h"

#include <vector>

class NSSlider;

// Sets the hidden flag of every view two levels below the movie view.
void KQSetHiddenForController(NSView* movieView, bool hidden);
// The first slider two levels below the movie view; null (and a log line for a null view).
NSSlider* KQMovieViewGetSlider(NSView* movieView);
// The slider's frame, or the empty rectangle.
NSRect KQMovieGetSliderRect(NSView* movieView);
// The usable track of the slider: its frame with x + 9 and width - 16; empty for a null view or movie.
NSRect KQMovieGetAdjustSliderRectForSystem(NSView* movieView, QTMovie* movie);
// Widens the sliders to the width that the other controller parts leave.
void KQMovieResizeSliderRectForSystem(NSView* movieView, QTMovie* movie);

// Current time value / duration value; 0 for null or when either scale is 0.
double KQCurrentProportionThroughMovieV2(QTMovie* movie);
// Time value / time scale; 0 when the scale is not positive.
double KQGetSecondsFromQTTime(QTTime time);
// A time in the movie's time scale, value = truncated scale x seconds; {0, 1, 0} for a null movie
// or a scale below 1.
QTTime KQGetQTTimeFromSeconds(QTMovie* movie, double seconds);

// The x of each marker drawn on a slider track at x, width w: a proportion above 0 lands at
// trunc(p x w) + x + 0.5; markers at or left of the previous one drawn are skipped.
std::vector<double> KQMarkerPositions(const std::vector<double>& proportions, double x, double w);

// Multiplies the colour component by the factor.
void makeDarkerShade(CGFloat& component, CGFloat factor);
