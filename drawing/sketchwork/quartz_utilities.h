// Plain functions of the drawing library over the platform's 2D graphics: fixed colours and the
// rounding that keeps drawing on whole pixels. Colours from functions named Create belong to the
// caller; the Get colours are kept by the library for the process. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/color.h"

extern "C" {
// A generic RGB colour of the components.
SKETCHWORK_EXPORT CGColorRef CGColorCreateFromComponents(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
// Opaque black and white, made once.
SKETCHWORK_EXPORT CGColorRef CGColorGetBlackColor(void);
SKETCHWORK_EXPORT CGColorRef CGColorGetWhiteColor(void);
// A grey of that level and alpha.
SKETCHWORK_EXPORT CGColorRef CGColorCreateGrayColor(CGFloat gray, CGFloat alpha);
// The nearest even whole number: twice the nearest whole number to half of x (halves away from 0).
SKETCHWORK_EXPORT CGFloat ZBEvenRoundedNumber(CGFloat x);
// Each coordinate taken to the nearest whole number (halves away from zero).
SKETCHWORK_EXPORT CGPoint ZBEvenRoundedPoint(CGPoint point);
}
