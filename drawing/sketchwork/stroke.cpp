#include "drawing/sketchwork/stroke.h"

#include "drawing/sketchwork/library_archive.h"

const CFStringRef ZBStrokeZBColorCodingKey = CFSTR("ZBStrokeZBColorCodingKey");
const CFStringRef ZBStrokeWidthCodingKey = CFSTR("ZBStrokeWidthCodingKey");
const CFStringRef ZBStrokePatternTypeCodingKey = CFSTR("ZBStrokePatternTypeCodingKey");
const CFStringRef ZBStrokeHiddenCodingKey = CFSTR("ZBStrokeHiddenCodingKey");

namespace {

constexpr CFTypeID kStrokeTypeID = 0x5A425354;   // 'ZBST'

}  // namespace

const NSKeyedArchiveClass kZBStrokeArchiveClass{"ZBStroke", sketchwork::decodeNew<ZBStroke>};

ZBStroke::ZBStroke() : color_(CFRef<ZBColor*>::adopt(ZBColor::blackColor())) {}

void ZBStroke::setStrokeColor(ZBColor* color)
{
    if (color)
        color_ = CFRef<ZBColor*>::retain(color);
}

void ZBStroke::setStrokeWidth(double width)
{
    if (width >= ZBStrokeMinWidth && width <= ZBStrokeMaxWidth)
        width_ = width;
}

void ZBStroke::setUpObjectWithSelf(ZBStroke* target) const
{
    target->setStrokeColor(color_.get());
    target->setStrokeWidth(width_);
    target->setStrokePatternType(patternType_);
    target->setHidden(hidden_);
}

const char* ZBStroke::classNameForKeyedArchiver() const { return "ZBStroke"; }

void ZBStroke::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(color_.get(), ZBStrokeZBColorCodingKey);
    sketchwork::encodeFloat(coder, width_, ZBStrokeWidthCodingKey);
    coder->encodeInt64_forKey(patternType_, ZBStrokePatternTypeCodingKey);
    coder->encodeBool_forKey(hidden_, ZBStrokeHiddenCodingKey);
}

void ZBStroke::initWithCoder(NSCoder* decoder)
{
    if (decoder->containsValueForKey(ZBStrokeZBColorCodingKey))
        setStrokeColor(static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, ZBStrokeZBColorCodingKey)));
    setStrokeWidth(decoder->decodeDoubleForKey(ZBStrokeWidthCodingKey));
    patternType_ = static_cast<SInt32>(decoder->decodeInt64ForKey(ZBStrokePatternTypeCodingKey));
    hidden_ = decoder->decodeBoolForKey(ZBStrokeHiddenCodingKey);
}

CFTypeID ZBStroke::typeID() const { return kStrokeTypeID; }
