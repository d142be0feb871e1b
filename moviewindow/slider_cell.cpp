#include "slider_cell.h"

#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const char cellTypeTag = 0;
constexpr CGFloat kGradientAngle = 270;
constexpr int kCurveSegments = 16;

NSColor* rgb(CGFloat r, CGFloat g, CGFloat b, CGFloat a) { return NSColor::colorWithDeviceRed_green_blue_alpha(r, g, b, a); }

CFRef<NSGradient*> gradient(NSColor* start, NSColor* end)
{
    return CFRef<NSGradient*>::adopt(new NSGradient(start, end));
}

CFRef<NSBezierPath*> kept(NSBezierPath* path)
{
    return CFRef<NSBezierPath*>::retain(path);
}

// A cubic curve from the path's last point p0, flattened into lines.
void curveTo(NSBezierPath* path, NSPoint p0, NSPoint c1, NSPoint c2, NSPoint p3)
{
    for (int i = 1; i <= kCurveSegments; ++i) {
        const double t = static_cast<double>(i) / kCurveSegments;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        path->lineToPoint(NSMakePoint(a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y));
    }
}

NSBezierPath* ovalIn(NSRect r)
{
    NSBezierPath* path = NSBezierPath::bezierPath();
    const NSPoint centre = NSMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    for (int i = 0; i < 4 * kCurveSegments; ++i) {
        const double angle = 2 * std::numbers::pi * i / (4 * kCurveSegments);
        const NSPoint p = NSMakePoint(centre.x + r.size.width / 2 * std::cos(angle), centre.y + r.size.height / 2 * std::sin(angle));
        if (i == 0)
            path->moveToPoint(p);
        else
            path->lineToPoint(p);
    }
    path->closePath();
    return path;
}

}  // namespace

NSBezierPath* KQRoundedRectPath(NSRect r, CGFloat radius)
{
    radius = std::max<CGFloat>(0, std::min({radius, r.size.width / 2, r.size.height / 2}));
    NSBezierPath* path = NSBezierPath::bezierPath();
    const CGFloat maxX = r.origin.x + r.size.width;
    const CGFloat maxY = r.origin.y + r.size.height;
    const struct { CGFloat x, y, start; } corners[] = {
        {maxX - radius, r.origin.y + radius, 270}, {maxX - radius, maxY - radius, 0},
        {r.origin.x + radius, maxY - radius, 90}, {r.origin.x + radius, r.origin.y + radius, 180}};
    bool first = true;
    for (const auto& corner : corners) {
        for (int step = 0; step <= 4; ++step) {
            const double angle = (corner.start + step * 22.5) * std::numbers::pi / 180;
            const NSPoint p = NSMakePoint(corner.x + radius * std::cos(angle), corner.y + radius * std::sin(angle));
            if (first)
                path->moveToPoint(p);
            else
                path->lineToPoint(p);
            first = false;
        }
    }
    path->closePath();
    return path;
}

ZBSliderCell::ZBSliderCell()
    : knobStrokeColor_(CFRef<NSColor*>::retain(rgb(0.28, 0.28, 0.28, 0.8))),
      foregroundGradient_(gradient(rgb(1, 1, 1, 0.5), rgb(1, 1, 1, 0.1)))
{
}

CFTypeID ZBSliderCell::typeID() const
{
    return reinterpret_cast<CFTypeID>(&cellTypeTag);
}

ZBSliderCell* ZBSliderCell::copyWithZone() const
{
    platform::developerLog(platform::LogLevel::Note, "movie/slider cell", "copyWithZone");
    return nullptr;
}

NSGradient* ZBSliderCell::slotGradient()
{
    if (!slotGradient_)
        slotGradient_ = gradient(rgb(0.35, 0.35, 0.35, 1.0), rgb(0.3, 0.3, 0.3, slotAlpha_));
    return slotGradient_.get();
}

void ZBSliderCell::setSlotGradient(NSGradient* replacement)
{
    if (replacement != slotGradient_.get())
        slotGradient_ = CFRef<NSGradient*>::retain(replacement);
}

NSGradient* ZBSliderCell::knobGradient()
{
    if (!knobGradient_)
        knobGradient_ = gradient(rgb(0.9, 0.9, 0.9, 1.0), rgb(0.8, 0.8, 0.8, 1.0));
    return knobGradient_.get();
}

void ZBSliderCell::setSlotHeight(CGFloat height)
{
    slotHeight_ = height;
    slotPath_ = {};
}

void ZBSliderCell::setBounds(NSRect bar)
{
    if (bar.size.width == bounds_.size.width && bar.size.height == bounds_.size.height)
        return;
    bounds_ = bar;
    slotPath_ = {};
    verticalEmbossPath_ = {};
    slotRect_ = NSMakeRect(0, bar.origin.y + std::ceil((bar.size.height - slotHeight_) / 2), bar.size.width, slotHeight_);
}

NSBezierPath* ZBSliderCell::slotPath()
{
    if (!slotPath_)
        slotPath_ = kept(KQRoundedRectPath(slotRect_, std::ceil(slotHeight_ / 2)));
    return slotPath_.get();
}

NSRect ZBSliderCell::verticalEmbossRect() const
{
    const CGFloat e = verticalEmbossSize_;
    return NSMakeRect(slotRect_.origin.x - e, slotRect_.origin.y - e, slotRect_.size.width + 2 * e, slotRect_.size.height + 2 * e);
}

NSBezierPath* ZBSliderCell::verticalEmbossPath()
{
    if (verticalEmbossSize_ <= 0)
        return nullptr;
    if (!verticalEmbossPath_)
        verticalEmbossPath_ = kept(KQRoundedRectPath(verticalEmbossRect(), std::ceil((2 * verticalEmbossSize_ + slotHeight_) / 2)));
    return verticalEmbossPath_.get();
}

void ZBSliderCell::moveSlideIndicatorToKnob(NSRect knobRect)
{
    foregroundGradientRect_ = NSMakeRect(slotRect_.origin.x, slotRect_.origin.y, knobRect.origin.x + knobRect.size.width / 2,
                                         slotRect_.size.height);
}

NSRect ZBSliderCell::knobRectIn(NSRect r) const
{
    return NSMakeRect(r.origin.x + (r.size.width - knobSize_.width) / 2, r.origin.y + (r.size.height - knobSize_.height) / 2,
                      knobSize_.width, knobSize_.height);
}

// ---- Drawing ----

void ZBSliderCell::drawVerticalEmboss()
{
    NSBezierPath* path = verticalEmbossPath();
    if (!path || !verticalEmbossTopColor_ || !verticalEmbossBottomColor_)
        return;
    const NSRect rim = verticalEmbossRect();
    NSGraphicsContext::saveGraphicsState();
    if (enableVerticalEmbossGradient_) {
        path->addClip();
        gradient(verticalEmbossTopColor_.get(), verticalEmbossBottomColor_.get())->drawInRect_angle(rim, 90);
    } else {
        const CGFloat half = rim.size.height / 2;
        for (const auto& [colour, y] : {std::pair{verticalEmbossTopColor_.get(), rim.origin.y},
                                        std::pair{verticalEmbossBottomColor_.get(), rim.origin.y + half}}) {
            NSGraphicsContext::saveGraphicsState();
            NSRectClip(NSMakeRect(rim.origin.x, y, rim.size.width, half));
            colour->setStroke();
            path->stroke();
            NSGraphicsContext::restoreGraphicsState();
        }
    }
    NSGraphicsContext::restoreGraphicsState();
}

void ZBSliderCell::drawSlot()
{
    drawVerticalEmboss();
    NSGraphicsContext::saveGraphicsState();
    slotPath()->addClip();
    slotGradient()->drawInRect_angle(slotRect_, kGradientAngle);
    NSGraphicsContext::restoreGraphicsState();
}

void ZBSliderCell::drawForegroundGradient()
{
    if (!foregroundGradient_ || (foregroundGradientRect_.size.width <= 0 && foregroundGradientRect_.size.height <= 0))
        return;
    NSGraphicsContext::saveGraphicsState();
    slotPath()->addClip();
    foregroundGradient_->drawInRect_angle(foregroundGradientRect_, 90);
    NSGraphicsContext::restoreGraphicsState();
}

void ZBSliderCell::drawBarInside(NSRect bar)
{
    setBounds(bar);
    drawSlot();
    drawForegroundGradient();
}

NSBezierPath* ZBSliderCell::knobPath(NSRect k) const
{
    const CGFloat x = k.origin.x, y = k.origin.y, w = k.size.width, h = k.size.height;
    NSBezierPath* path = nullptr;
    switch (knobShape_) {
    case oval:
        return ovalIn(k);
    case diamond:
        path = NSBezierPath::bezierPath();
        path->moveToPoint(NSMakePoint(x, y + h / 2));
        path->lineToPoint(NSMakePoint(x + w / 2, y + h));
        path->lineToPoint(NSMakePoint(x + w, y + h / 2));
        path->lineToPoint(NSMakePoint(x + w / 2, y));
        path->closePath();
        return path;
    case hourglass:
        path = NSBezierPath::bezierPath();
        path->moveToPoint(NSMakePoint(x, y));
        curveTo(path, NSMakePoint(x, y), NSMakePoint(x + w / 2 + w / 8, y), NSMakePoint(x + w / 2 + w / 8, y + h),
                NSMakePoint(x, y + h));
        path->lineToPoint(NSMakePoint(x + w, y + h));
        curveTo(path, NSMakePoint(x + w, y + h), NSMakePoint(x + w / 2 - w / 8, y + h), NSMakePoint(x + w / 2 - w / 8, y),
                NSMakePoint(x + w, y));
        path->closePath();
        return path;
    default:
        return nullptr;
    }
}

void ZBSliderCell::drawKnob(NSRect r)
{
    const NSRect knob = knobRectIn(r);
    if (showSlideIndicator_)
        moveSlideIndicatorToKnob(r);
    if (knobShape_ == image)
        return;
    NSBezierPath* path = knobPath(knob);
    NSGraphicsContext::saveGraphicsState();
    if (path && enableShadow_) {
        // The shadow: the knob's shape one point lower, in translucent black.
        CGContextRef context = NSGraphicsContext::currentContext() ? NSGraphicsContext::currentContext()->CGContext() : nullptr;
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, 0, -1);
        rgb(0, 0, 0, 0.5)->setFill();
        knobPath(knob)->fill();
        CGContextRestoreGState(context);
    }
    if (path)
        path->addClip();
    knobGradient()->drawInRect_angle(r, kGradientAngle);
    if (path && knobStrokeColor_) {
        knobStrokeColor_->setStroke();
        path->stroke();
    }
    NSGraphicsContext::restoreGraphicsState();
}
