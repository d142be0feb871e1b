// PNG images among the bundle resources drawn at QuickDraw positions into Core Graphics contexts,
// optionally dimmed by a fill of grey 0.8 at alpha 0.5 over the image's rectangle. Names carry
// their ".png" extension. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/cf/string.h"

// A new image (the caller releases it) of the PNG resource of that name, in the images folder of
// the resources or in the resources themselves; null when there is none or it is no PNG image.
CGImageRef Copy_PNG_Resource_Image(CFStringRef name);

// The image's width in pixels; 0 when it cannot be loaded.
SInt32 QDX_png_width(CFStringRef name);
// With its top-left corner at the QuickDraw position (x, y) of a target of flip height H. Returns 0.
SInt32 QDX_png_draw(double x, double y, CGContextRef context, CGFloat H, CFStringRef name, SInt32 dim);
// Centred on (x, y) in the context's own coordinates. 0, or -1 when the image cannot be loaded.
SInt32 QDXPngDrawCentered(CGContextRef context, double x, double y, CFStringRef name);
// The image's rectangle centred in rect, drawn there (and dimmed) when draw is set; all zero for
// no image.
CGRect QDX_png_draw_in_CGRect(CGImageRef image, CGContextRef context, CGRect rect, SInt32 dim, SInt32 draw);
CGRect QDX_png_draw_in_CGRect(CFStringRef name, CGContextRef context, CGRect rect, SInt32 dim, SInt32 draw);
CGRect QDX_png_draw_in_CGRect(CFStringRef name, CGContextRef context, CGRect rect, SInt32 dim);
