// Linear gradients and text turned a quarter, on the graphics contexts of graphics.h.
#pragma once

#include "platform/appkit/graphics.h"

// Draws like CGContextShowTextAtPoint, turned a quarter anticlockwise on the image: the text reads
// upwards from the point,
// its baseline running up the image with the glyphs to its left.
CGFloat CGContextShowTextUpwardAtPoint(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGPoint baseline);

// Fills the clip with a gradient along the line from start to end (and beyond them with the end
// colours as the options ask).
void CGContextDrawLinearGradient(CGContextRef context, CGGradientRef gradient, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options);
