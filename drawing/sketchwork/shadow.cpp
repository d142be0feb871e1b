#include "drawing/sketchwork/shadow.h"

namespace {

constexpr CFTypeID kShadowTypeID = 0x5A425348;   // 'ZBSH'

}  // namespace

ZBShadow::ZBShadow() : color_(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 0, 0.6))) {}

ZBShadow* ZBShadow::shadow() { return new ZBShadow(); }

void ZBShadow::setShadowColor(ZBColor* color)
{
    if (color)
        color_ = CFRef<ZBColor*>::retain(color);
}

void ZBShadow::setInContext(CGContextRef context) const
{
    CGContextSetShadowWithColor(context, offset_, blurRadius_, color_->CGColor());
}

CFTypeID ZBShadow::typeID() const { return kShadowTypeID; }
