#include "drawing/sketchwork/fill.h"

#include "drawing/sketchwork/library_archive.h"

const CFStringRef ZBFillColorCodingKey = CFSTR("ZBFillColorCodingKey");
const CFStringRef ZBFillGradientEndColorCodingKey = CFSTR("ZBFillGradientEndColorCodingKey");
const CFStringRef ZBFillGradientAngleCodingKey = CFSTR("ZBFillGradientAngleCodingKey");
const CFStringRef ZBFillImageCodingKey = CFSTR("ZBFillImageCodingKey");
const CFStringRef ZBFillTypeCodingKey = CFSTR("ZBFillTypeCodingKey");
const CFStringRef ZBFillImageFillTypeCodingKey = CFSTR("ZBFillImageFillTypeCodingKey");

namespace {

constexpr CFTypeID kFillTypeID = 0x5A42464C;   // 'ZBFL'

ZBColor* decodeColor(NSCoder* decoder, CFStringRef key)
{
    return static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, key));
}

}  // namespace

const NSKeyedArchiveClass kZBFillArchiveClass{"ZBFill", sketchwork::decodeNew<ZBFill>};

ZBFill::ZBFill() : color_(CFRef<ZBColor*>::adopt(new ZBColor())) {}

void ZBFill::setFillType(SInt32 type)
{
    fillType_ = type;
    if (type == ZBFillTypeGradient && !gradientEndColor_)
        gradientEndColor_ = CFRef<ZBColor*>::adopt(color_->simpleGradientEndColor());
}

void ZBFill::setFillColor(ZBColor* color)
{
    if (color)
        color_ = CFRef<ZBColor*>::retain(color);
}

void ZBFill::setUpObjectWithSelf(ZBFill* target) const
{
    target->color_ = color_;
    target->gradientEndColor_ = gradientEndColor_;
    target->gradientAngle_ = gradientAngle_;
    target->image_ = image_;
    target->setFillType(fillType_);
    target->imageFillType_ = imageFillType_;
}

const char* ZBFill::classNameForKeyedArchiver() const { return "ZBFill"; }

void ZBFill::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(color_.get(), ZBFillColorCodingKey);
    coder->encodeObject_forKey(gradientEndColor_.get(), ZBFillGradientEndColorCodingKey);
    sketchwork::encodeFloat(coder, gradientAngle_, ZBFillGradientAngleCodingKey);
    coder->encodeObject_forKey(image_.get(), ZBFillImageCodingKey);
    coder->encodeInt64_forKey(fillType_, ZBFillTypeCodingKey);
    coder->encodeInt64_forKey(imageFillType_, ZBFillImageFillTypeCodingKey);
}

void ZBFill::initWithCoder(NSCoder* decoder)
{
    color_ = CFRef<ZBColor*>::retain(decodeColor(decoder, ZBFillColorCodingKey));
    if (!color_)
        color_ = CFRef<ZBColor*>::adopt(new ZBColor());
    gradientEndColor_ = CFRef<ZBColor*>::retain(decodeColor(decoder, ZBFillGradientEndColorCodingKey));
    gradientAngle_ = sketchwork::narrowedToFloat(decoder->decodeDoubleForKey(ZBFillGradientAngleCodingKey), true).value_or(0);
    image_ = CFRef<ZBImage*>::retain(
        static_cast<ZBImage*>(decoder->decodeObjectOfClass_forKey(kZBImageArchiveClass, ZBFillImageCodingKey)));
    fillType_ = static_cast<SInt32>(decoder->decodeInt64ForKey(ZBFillTypeCodingKey));
    imageFillType_ = static_cast<SInt32>(decoder->decodeInt64ForKey(ZBFillImageFillTypeCodingKey));
}

NSString* ZBFill::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(NSObject::copyDescription());
    CFRef<CFStringRef> colour = CFRef<CFStringRef>::adopt(color_->copyDescription());
    CFRef<CFStringRef> end = CFRef<CFStringRef>::adopt(gradientEndColor_ ? gradientEndColor_->copyDescription()
                                                                         : CFStringCreateCopy(nullptr, CFSTR("(null)")));
    return const_cast<NSString*>(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@; Color = %@ GradientEndColor = %@"),
                                                          base.get(), colour.get(), end.get()));
}

CFTypeID ZBFill::typeID() const { return kFillTypeID; }
