#include "drawing/sketchwork/fill.h"

namespace {

constexpr CFTypeID kFillTypeID = 0x5A42464C;    // 'ZBFL'

}  // namespace

ZBFill::ZBFill() : color_(CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(1, 1, 1, 1))) {}

ZBFill* ZBFill::make() { return new ZBFill(); }

void ZBFill::setFillColor(CGColorRef color)
{
    if (color)
        color_ = CFRef<CGColorRef>::retain(color);
}

void ZBFill::setFillImage(ZBImage* image) { image_ = CFRef<ZBImage*>::retain(image); }

void ZBFill::setUpObjectWithSelf(ZBFill& other) const
{
    other.fillType_ = fillType_;
    other.color_ = color_;
    other.image_ = image_;
    other.imageFillType_ = imageFillType_;
}

CFTypeID ZBFill::typeID() const { return kFillTypeID; }
