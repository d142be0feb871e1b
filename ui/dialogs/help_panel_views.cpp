#include "ui/dialogs/help_panel_views.h"

#include "platform/appkit/color.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "ui/rounded_paths.h"

#include <cmath>

namespace {

constexpr CGFloat kTitleHeight = 20;
constexpr CGFloat kHelpRadius = 5;

CGContextRef currentContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics ? graphics->CGContext() : nullptr;
}

// From the last point (from) towards the corner, a quarter turn of the radius round it, on towards to.
void addCorner(CGContextRef context, NSPoint from, NSPoint corner, NSPoint to, CGFloat radius)
{
    constexpr CGFloat k = 0.5523;
    const auto towards = [radius](NSPoint c, NSPoint p) {
        const CGFloat dx = p.x - c.x, dy = p.y - c.y;
        const CGFloat length = std::hypot(dx, dy);
        return length > 0 ? NSMakePoint(c.x + radius * dx / length, c.y + radius * dy / length) : c;
    };
    const NSPoint a = towards(corner, from);
    const NSPoint b = towards(corner, to);
    CGContextAddLineToPoint(context, a.x, a.y);
    CGContextAddCurveToPoint(context, a.x + k * (corner.x - a.x), a.y + k * (corner.y - a.y), b.x + k * (corner.x - b.x),
                             b.y + k * (corner.y - b.y), b.x, b.y);
}

// An open path of three sides with two rounded corners, from start through c1 and c2 to end.
void addThreeSides(CGContextRef context, NSPoint start, NSPoint c1, NSPoint c2, NSPoint end)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, start.x, start.y);
    addCorner(context, start, c1, c2, kHelpRadius);
    addCorner(context, c1, c2, end, kHelpRadius);
    CGContextAddLineToPoint(context, end.x, end.y);
}

void setStrokeBlue(CGContextRef context) { CGContextSetRGBStrokeColor(context, 0.1, 0.2, 0.7, 0.8); }

}  // namespace

void NSView_help_WX::drawRect(NSRect r)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const CGFloat x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const NSPoint bodyStart{x + w - 1, y + h - kTitleHeight}, bodyEnd{x + 1, y + h - kTitleHeight};
    const NSPoint bottomRight{x + w - 1, y + 1}, bottomLeft{x + 1, y + 1};
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0.9, 0.9, 0.9, 0.65);
    addThreeSides(context, bodyStart, bottomRight, bottomLeft, bodyEnd);
    CGContextFillPath(context);
    setStrokeBlue(context);
    addThreeSides(context, bodyStart, bottomRight, bottomLeft, bodyEnd);
    CGContextStrokePath(context);

    const NSPoint topLeft{x + 1, y + h - 1}, topRight{x + w - 1, y + h - 1};
    CGContextSaveGState(context);
    addThreeSides(context, bodyEnd, topLeft, topRight, bodyStart);
    CGContextClip(context);
    const auto strip = CFRef<NSGradient*>::adopt(new NSGradient(NSColor::colorWithDeviceRed_green_blue_alpha(0.1, 0.4, 0.7, 0.8),
                                                                NSColor::colorWithDeviceRed_green_blue_alpha(0.6, 0.7, 1.0, 0.8)));
    strip->drawInRect_angle(NSMakeRect(x, y + h - kTitleHeight, w, kTitleHeight), 90);
    CGContextRestoreGState(context);
    setStrokeBlue(context);
    addThreeSides(context, bodyEnd, topLeft, topRight, bodyStart);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

void NSView_overlay_WX::drawRect(NSRect r)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const NSRect panel = NSInsetRect(r, 1, 1);
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.65);
    CGContextBeginPath(context);
    XBAddRoundedRectPath(context, panel, 10, 10);
    CGContextFillPath(context);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.8);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    XBAddRoundedRectPath(context, panel, 10, 10);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}
