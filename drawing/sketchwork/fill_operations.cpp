// The fill operations that every framed object carries, over its fill.
#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/framed_object.h"
#include "platform/cf/number.h"

#include <vector>

namespace {

// A new list of the numbers from 0 to last.
CFArrayRef newNumbersUpTo(SInt32 last)
{
    std::vector<CFRef<CFNumberRef>> numbers;
    std::vector<const void*> values;
    for (SInt32 n = 0; n <= last; ++n) {
        numbers.push_back(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &n)));
        values.push_back(numbers.back().get());
    }
    return CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks);
}

}  // namespace

SInt32 ZBFramedObject::fillType() const { return fill() ? fill()->fillType() : 0; }

void ZBFramedObject::setUserFillType(SInt32 type)
{
    if (!fill() || type == fillType())
        return;
    registerUndo([old = fillType()](ZBFramedObject* self) { self->setUserFillType(old); });
    setActionName(CFSTR("Fill Type"));
    fill()->setFillType(type);
    post(ZBFillObjectDidChangeNotification);
}

ZBColor* ZBFramedObject::color() const { return fill() ? fill()->fillColor() : nullptr; }

void ZBFramedObject::setColor(ZBColor* color)
{
    if (fill())
        fill()->setFillColor(color);
}

void ZBFramedObject::setUserColor(ZBColor* color)
{
    if (!fill() || !color || color == this->color())
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(this->color())](ZBFramedObject* self) { self->setUserColor(old.get()); });
    setActionName(CFSTR("Fill Color"));
    setColor(color);
    post(ZBFillObjectDidChangeNotification);
}

ZBColor* ZBFramedObject::gradientEndcolor() const { return fill() ? fill()->fillGradientEndColor() : nullptr; }

void ZBFramedObject::setGradientEndColor(ZBColor* color)
{
    if (fill())
        fill()->setFillGradientEndColor(color);
}

void ZBFramedObject::setUserGradientEndColor(ZBColor* color)
{
    if (!fill() || color == gradientEndcolor())
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(gradientEndcolor())](ZBFramedObject* self) {
        self->setUserGradientEndColor(old.get());
    });
    setActionName(CFSTR("Fill Gradient"));
    setGradientEndColor(color);
    post(ZBFillObjectDidChangeNotification);
}

double ZBFramedObject::gradientAngle() const { return fill() ? fill()->fillGradientAngle() : 0; }

void ZBFramedObject::setGradientAngle(double degrees)
{
    if (fill())
        fill()->setFillGradientAngle(degrees);
}

void ZBFramedObject::setUserGradientAngle(double degrees)
{
    if (!fill() || degrees == gradientAngle())
        return;
    registerUndo([old = gradientAngle()](ZBFramedObject* self) { self->setUserGradientAngle(old); });
    setActionName(CFSTR("Fill Gradient"));
    setGradientAngle(degrees);
    post(ZBFillObjectDidChangeNotification);
}

ZBImage* ZBFramedObject::fillImage() const { return fill() ? fill()->fillImage() : nullptr; }

void ZBFramedObject::setUserFillImage(ZBImage* image)
{
    if (!fill() || image == fillImage())
        return;
    registerUndo([old = CFRef<ZBImage*>::retain(fillImage())](ZBFramedObject* self) { self->setUserFillImage(old.get()); });
    setActionName(CFSTR("Image Fill"));
    fill()->setFillImage(image);
    post(ZBFillObjectDidChangeNotification);
}

SInt32 ZBFramedObject::imageFillType() const { return fill() ? fill()->imageFillType() : 0; }

void ZBFramedObject::setUserImageFillType(SInt32 type)
{
    if (!fill() || type == imageFillType())
        return;
    registerUndo([old = imageFillType()](ZBFramedObject* self) { self->setUserImageFillType(old); });
    setActionName(CFSTR("Fill Type"));
    fill()->setImageFillType(type);
    post(ZBFillObjectDidChangeNotification);
}

CFArrayRef ZBFramedObject::availableFillTypes() const { return newNumbersUpTo(ZBFillTypeGradient); }

CFArrayRef ZBFramedObject::availableImageFillTypes() const
{
    static const CFArrayRef types = newNumbersUpTo(ZBImageFillTypeTile);
    return types;
}
