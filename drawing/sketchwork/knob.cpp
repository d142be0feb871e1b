#include "drawing/sketchwork/knob.h"

#include "drawing/sketchwork/quartz_utilities.h"

#include <cmath>

const CGFloat ZBKnobDefaultWidth = 8;
const CGFloat ZBKnobDefaultHeight = 8;
const CGFloat ZBKnobDefaultHalfWidth = 4;
const CGFloat ZBKnobDefaultHalfHeight = 4;
const CGFloat ZBActionLinkKnobDefaultWidth = 14;
const CGFloat ZBActionLinkKnobDefaultHeight = 15;
const CGFloat ZBCounterLinkKnobWidth = 14;
const CGFloat ZBCounterLinkKnobHeight = 15;
const CGFloat ZBLineKnobWidth = 8;
const CGFloat ZBLineKnobHeight = 8;
const CGFloat ZBLineKnobHalfWidth = 4;
const CGFloat ZBLineKnobHalfHeight = 4;

namespace {

constexpr CFTypeID kKnobTypeID = 0x5A424B4E;   // 'ZBKN'

}  // namespace

ZBKnob* ZBKnob::knobWithType(int type) { return new ZBKnob(type); }

bool ZBKnob::isTrackableInHostObject() const
{
    switch (type_) {
    case ZBKnobCodeButtonLink:
    case ZBKnobCounterOutlet:
    case ZBKnobActivationOutlet:
    case ZBKnobDeactivationOutlet:
        return false;
    default:
        return true;
    }
}

CGImageRef ZBKnob::resizeKnobImage() { return ZBGetCGImageNamed(CFSTR("resizeKnob.png")); }
CGImageRef ZBKnob::cornerRadiusKnobImage() { return ZBGetCGImageNamed(CFSTR("cornerRadiusKnob.png")); }
CGImageRef ZBKnob::codeButtonLinkKnobImage() { return ZBGetCGImageNamed(CFSTR("linkKnob.png")); }
CGImageRef ZBKnob::codeButtonActivateOutletKnobImage() { return ZBGetCGImageNamed(CFSTR("noLinkActivationKnob.png")); }
CGImageRef ZBKnob::codeButtonDeactivateOutletKnobImage() { return ZBGetCGImageNamed(CFSTR("noLinkDeactivationKnob.png")); }
CGImageRef ZBKnob::codeButtonActivateWithLinkOutletKnobImage() { return ZBGetCGImageNamed(CFSTR("withLinkActivationKnob.png")); }
CGImageRef ZBKnob::codeButtonDeactivateWithLinkOutletKnobImage() { return ZBGetCGImageNamed(CFSTR("withLinkDeactivationKnob.png")); }
CGImageRef ZBKnob::counterKnobImage() { return ZBGetCGImageNamed(CFSTR("noLinkCounterActivationKnob.png")); }
CGImageRef ZBKnob::counterWithLinkKnobImage() { return ZBGetCGImageNamed(CFSTR("withLinkCounterActivationKnob.png")); }

namespace {

// The picture centred vertically in the rectangle, at its left edge.
void drawCentred(CGContextRef context, CGRect rect, CGImageRef image, CGFloat width, CGFloat height)
{
    CGContextDrawImage(context,
                       CGRectMake(std::round(rect.origin.x), std::round((rect.size.height - height) / 2 + rect.origin.y), width, height),
                       image);
}

void strokeOutline(CGContextRef context, CGRect rect, CGFloat red, CGFloat green, CGFloat blue)
{
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, red, green, blue, 1);
    CGContextStrokeRect(context, rect);
}

void strokeLockedFrames(CGContextRef context, CGRect rect)
{
    CGContextSetLineWidth(context, 0.5);
    const CGRect outer = CGRectInset(rect, 0.5, 0.5);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 0.8);
    CGContextStrokeRect(context, outer);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.8);
    CGContextStrokeRect(context, CGRectInset(outer, 1, 1));
}

}  // namespace

void ZBKnob::drawInRect_locked_inContext(CGRect rect, bool locked, CGContextRef context) const
{
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    CGContextSaveGState(context);
    switch (type_) {
    case ZBKnobShapeCornerRadius: drawCentred(context, rect, cornerRadiusKnobImage(), 8, 8); break;
    case ZBKnobCounterOutlet: CGContextDrawImage(context, rect, counterKnobImage()); break;
    case ZBKnobCounterWithLinkOutlet: CGContextDrawImage(context, rect, counterWithLinkKnobImage()); break;
    case ZBKnobContainerExpandCollapse: break;
    case ZBKnobActivationOutlet: drawCentred(context, rect, codeButtonActivateOutletKnobImage(), 14, 15); break;
    case ZBKnobActivationWithLinkOutlet: drawCentred(context, rect, codeButtonActivateWithLinkOutletKnobImage(), 14, 15); break;
    case ZBKnobDeactivationOutlet: drawCentred(context, rect, codeButtonDeactivateOutletKnobImage(), 14, 15); break;
    case ZBKnobDeactivationWithLinkOutlet:
        drawCentred(context, rect, codeButtonDeactivateWithLinkOutletKnobImage(), 14, 15);
        break;
    default:
        if (locked)
            strokeLockedFrames(context, rect);
        else if (type_ == ZBKnobLineHead)
            strokeOutline(context, rect, 0.1, 0.9, 0.1);
        else if (type_ == ZBKnobLineTail)
            strokeOutline(context, rect, 0.9, 0.1, 0.1);
        else if (type_ == ZBKnobAnglePoint)
            strokeOutline(context, rect, 0.9, 0.9, 0.1);
        else if (type_ == ZBKnobCodeButtonLink)
            drawCentred(context, rect, codeButtonLinkKnobImage(), 8, 8);
        else
            drawCentred(context, rect, resizeKnobImage(), 8, 8);
        break;
    }
    CGContextRestoreGState(context);
}

CFTypeID ZBKnob::typeID() const { return kKnobTypeID; }
