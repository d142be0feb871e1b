#include "ui/layout_constraints.h"

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/stepper.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "core/logging.h"
#include "ui/relayout.h"

#include <cmath>

namespace {

bool isZero(NSRect rect)
{
    return rect == NSZeroRect;
}

}  // namespace

XBConstrain& XBConstrain::constrain(std::vector<NSView*> views, bool isArray, XBConstraintAttr attr)
{
    object_ = isArray || views.front() ? std::optional(std::move(views)) : std::nullopt;
    objectIsArray_ = isArray;
    attr_ = attr;
    return *this;
}

XBConstrain& XBConstrain::anchor(std::vector<NSView*> views, bool isArray, XBConstraintAttr attr)
{
    anchorViews_ = isArray || views.front() ? std::optional(std::move(views)) : std::nullopt;
    anchorIsArray_ = isArray;
    anchorNumber_.reset();
    anchorAttr_ = attr;
    return *this;
}

XBConstrain& XBConstrain::toValue(float value)
{
    anchorViews_.reset();
    anchorNumber_ = value;
    return *this;
}

XBConstrain& XBConstrain::plus(float amount)
{
    offset_ += amount;
    return *this;
}

XBConstrain& XBConstrain::minus(float amount)
{
    offset_ -= amount;
    return *this;
}

XBConstrain& XBConstrain::times(float factor)
{
    factor_ *= factor;
    return *this;
}

XBConstrain& XBConstrain::byAdjustingSize()
{
    adjustSize_ = true;
    return *this;
}

XBConstrain& XBConstrain::ignoreInsets()
{
    ignoreInsets_ = true;
    return *this;
}

XBConstrain& XBConstrain::debugLog()
{
    debug_ = true;
    return *this;
}

void XBConstrain::apply() const
{
    if (!object_ || (!anchorViews_ && !anchorNumber_)) {
        XBLogError("Views were not set properly");
        return;
    }
    const bool validAttributes = attr_ <= kXBConstraintAttrHeight && anchorAttr_ <= kXBConstraintAttrHeight;
    if (!anchorNumber_ && !validAttributes) {
        XBLogError("Constraint attributes were not set properly");
        return;
    }
    const std::optional<float> value = anchorValue();
    if (!value)
        return;
    const float target = *value * factor_ + offset_;
    if (debug_)
        XBLogMsg("anchor %f, factor %f, offset %f: target %f", *value, factor_, offset_, target);
    for (NSView* view : *object_) {
        if (view)
            setAttributeOfView(view, target);
    }
}

std::optional<float> XBConstrain::anchorValue() const
{
    if (anchorNumber_)
        return anchorNumber_;
    NSRect rect = NSZeroRect;
    for (const NSView* view : *anchorViews_) {
        if (view)
            rect = anchorIsArray_ ? NSUnionRect(rect, visibleRect(view)) : visibleRect(view);
    }
    if (isZero(rect))
        return std::nullopt;
    return XBConstraintAttrOfRect(rect, anchorAttr_);
}

NSRect XBConstrain::visibleRect(const NSView* view) const
{
    return ignoreInsets_ ? view->frame() : XBInset(view->frame(), __XBGetInsetsForView(view));
}

void XBConstrain::setAttributeOfView(NSView* view, float value) const
{
    const XBInsets insets = ignoreInsets_ ? XBInsets{} : __XBGetInsetsForView(view);
    const NSRect visible = XBInset(view->frame(), insets);
    NSRect rect = visible;
    switch (attr_) {
    case kXBConstraintAttrLeft:
        rect.origin.x = value;
        if (adjustSize_)
            rect.size.width = visible.origin.x + visible.size.width - value;
        break;
    case kXBConstraintAttrRight:
        if (adjustSize_)
            rect.size.width = value - rect.origin.x;
        else
            rect.origin.x = value - rect.size.width;
        break;
    case kXBConstraintAttrWidth:
        rect.size.width = value;
        break;
    default:
        XBLogError("Unhandled XBConstraintAttr value: %i", static_cast<int>(attr_));
        return;
    }
    rect.size.width = rect.size.width <= 0 ? 1 : rect.size.width;
    rect.size.height = rect.size.height <= 0 ? 1 : rect.size.height;
    rect = NSMakeRect(std::round(rect.origin.x), std::round(rect.origin.y), std::round(rect.size.width),
                      std::round(rect.size.height));
    const NSRect frame = XBOutset(rect, insets);
    if (isZero(frame) || frame == view->frame())
        return;
    if (NSWindow* window = view->window(); window && NSWindow_contentView(window) == view) {
        f_setContentSize(window, frame.size);
        return;
    }
    if (NSView* superview = view->superview())
        superview->setNeedsDisplayInRect(visible);
    view->setFrame(frame);
    view->setNeedsDisplay(true);
}

NSRect XBInset(NSRect rect, XBInsets insets)
{
    return NSMakeRect(rect.origin.x + insets.left, rect.origin.y + insets.bottom,
                      rect.size.width - insets.left - insets.right, rect.size.height - insets.top - insets.bottom);
}

NSRect XBOutset(NSRect rect, XBInsets insets)
{
    return NSMakeRect(rect.origin.x - insets.left, rect.origin.y - insets.bottom,
                      rect.size.width + insets.left + insets.right, rect.size.height + insets.top + insets.bottom);
}

UInt32 __XBConstrainGetButtonType(const NSButton* button)
{
    switch (button->buttonType()) {
    case NSButtonTypeSwitch:
    case NSButtonTypeRadio:
        return 3;
    case NSButtonTypeMomentaryPushIn:
        return 7;
    default:
        return 57005;
    }
}

XBInsets __XBGetInsetsForView(const NSView* view)
{
    const auto sides = [](float width) { return XBInsets{0, 0, width, width}; };
    if (dynamic_cast<const NSPopUpButton*>(view) || dynamic_cast<const NSBox*>(view))
        return sides(3);
    if (dynamic_cast<const NSTabView*>(view))
        return sides(7);   // tabs on top, bezel border: the only kind of tab view here
    if (const auto* field = dynamic_cast<const NSTextField*>(view))
        return sides(!field->drawsBackground() && !field->isBezeled() ? 3 : 0);
    if (const auto* button = dynamic_cast<const NSButton*>(view)) {
        switch (__XBConstrainGetButtonType(button)) {
        case 3: return sides(2);
        case 7: return sides(6);   // regular size: the only control size here
        default: return {};
        }
    }
    if (dynamic_cast<const NSStepper*>(view))
        return XBInsets{3, 3, 3, 3};
    return {};
}

std::optional<float> XBConstraintAttrOfRect(NSRect rect, UInt32 attr)
{
    const auto x = static_cast<float>(rect.origin.x);
    const auto y = static_cast<float>(rect.origin.y);
    const auto width = static_cast<float>(rect.size.width);
    const auto height = static_cast<float>(rect.size.height);
    switch (attr) {
    case kXBConstraintAttrLeft: return x;
    case kXBConstraintAttrCenterX: return x + width / 2;
    case kXBConstraintAttrRight: return x + width;
    case kXBConstraintAttrWidth: return width;
    case kXBConstraintAttrBottom: return y;
    case kXBConstraintAttrCenterY: return y + height / 2;
    case kXBConstraintAttrTop: return y + height;
    case kXBConstraintAttrHeight: return height;
    default:
        XBLogError("Unhandled XBConstraintAttr value: %i", static_cast<int>(attr));
        return std::nullopt;
    }
}
