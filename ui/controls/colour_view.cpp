#include "ui/controls/colour_view.h"

#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "ui/indent_colours.h"
#include "ui/rounded_paths.h"

namespace {

constexpr CGFloat kCornerRadius = 5;

bool contains(NSRect outer, NSRect inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y && NSMaxX(inner) <= NSMaxX(outer) &&
           NSMaxY(inner) <= NSMaxY(outer);
}

}  // namespace

void Colour_View_WX::prepare_vars()
{
    setBackground_colour(indent_background_colour());
    setTop_border_colour(indent_top_border_colour());
    setBottom_border_colour(indent_bottom_border_colour());
}

void Colour_View_WX::drawRect(NSRect dirtyRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect bounds = this->bounds();
    CGContextSaveGState(context);
    if (contains(NSInsetRect(bounds, 3, 3), dirtyRect)) {
        if (background_) {
            background_->setFill();
            NSRectFill(dirtyRect);
        }
    } else {
        if (topBorder_ && bottomBorder_) {
            const NSRect outer = NSInsetRect(bounds, 0.5, 0.5);
            const auto border = CFRef<NSGradient*>::adopt(new NSGradient(topBorder_.get(), bottomBorder_.get()));
            CGContextSaveGState(context);
            CGContextBeginPath(context);
            XBAddRoundedRectPath(context, outer, kCornerRadius, kCornerRadius);
            CGContextClip(context);
            border->drawInRect_angle(outer, 270);
            CGContextRestoreGState(context);
        }
        indent_background_colour()->setFill();
        CGContextBeginPath(context);
        XBAddRoundedRectPath(context, NSInsetRect(bounds, 2, 2), kCornerRadius, kCornerRadius);
        CGContextFillPath(context);
    }
    CGContextRestoreGState(context);
}
