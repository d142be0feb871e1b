#include "drawing/sketchwork/text_object.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/cf/number.h"

const CFStringRef ZBTextObjectDefaultFontName = CFSTR("Helvetica");
const CFStringRef ZBTextObjectTextCodingKey = CFSTR("ZBTextObjectTextCodingKey");
const CFStringRef ZBTextObjectTextFontNameCodingKey = CFSTR("ZBTextObjectTextFontNameCodingKey");
const CFStringRef ZBTextObjectTextFontSizeCodingKey = CFSTR("ZBTextObjectTextFontSizeCodingKey");
const CFStringRef ZBTextObjectTextColorCodingKey = CFSTR("ZBTextObjectTextColorCodingKey");
const CFStringRef ZBTextObjectTextAlignmentCodingKey = CFSTR("ZBTextObjectTextAlignmentCodingKey");
const CFStringRef ZBTextObjectTextOtherAttributesCodingKey = CFSTR("ZBTextObjectTextOtherAttributesCodingKey");

const NSKeyedArchiveClass kZBTextObjectArchiveClass{"ZBTextObject", sketchwork::decodeNew<ZBTextObject>};

namespace {

CFMutableDictionaryRef newAttributes()
{
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

// The other attributes as archives hold them: platform colours as colour values, numbers as they are.
CFDictionaryRef newArchivedAttributes(CFDictionaryRef attributes)
{
    CFMutableDictionaryRef archived = newAttributes();
    CFDictionaryApplyFunction(
        attributes,
        [](const void* key, const void* value, void* context) {
            auto* into = static_cast<CFMutableDictionaryRef>(context);
            if (auto* colour = dynamic_cast<NSColor*>(static_cast<NSObject*>(const_cast<void*>(value))))
                CFDictionarySetValue(into, key, CFRef<ZBColor*>::adopt(ZBColor::colorWithColorObject(colour)).get());
            else
                CFDictionarySetValue(into, key, value);
        },
        archived);
    return archived;
}

// The other attributes of an archive: string keys with numbers or colours (as platform colours).
CFDictionaryRef newAttributesOfArchive(CFDictionaryRef archived)
{
    CFMutableDictionaryRef attributes = newAttributes();
    if (!archived)
        return attributes;
    CFDictionaryApplyFunction(
        archived,
        [](const void* key, const void* value, void* context) {
            auto* into = static_cast<CFMutableDictionaryRef>(context);
            if (CFGetTypeID(key) != CFStringGetTypeID())
                return;
            if (auto* colour = dynamic_cast<const ZBColor*>(static_cast<const NSObject*>(value)))
                CFDictionarySetValue(into, key, colour->colorObject());
            else if (CFGetTypeID(value) == CFNumberGetTypeID())
                CFDictionarySetValue(into, key, value);
        },
        attributes);
    return attributes;
}

}  // namespace

ZBTextObject::ZBTextObject() : ZBTextObject(sketchwork::localizedString(CFSTR("Text")).get()) {}

ZBTextObject::ZBTextObject(CFStringRef text)
    : text_(CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(nullptr, text) : nullptr)),
      fontName_(CFRef<CFStringRef>::retain(ZBTextObjectDefaultFontName)),
      color_(CFRef<ZBColor*>::adopt(defaultTextColor())),
      otherAttributes_(CFRef<CFDictionaryRef>::adopt(newAttributes()))
{
}

ZBProtoObject* ZBTextObject::newObject() const { return new ZBTextObject(); }

ZBColor* ZBTextObject::defaultTextColor() { return ZBColor::blackColor(); }

void ZBTextObject::setText(CFStringRef text)
{
    text_ = CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(nullptr, text) : nullptr);
}

void ZBTextObject::setTextFontName(CFStringRef name)
{
    fontName_ = CFRef<CFStringRef>::adopt(name ? CFStringCreateCopy(nullptr, name) : nullptr);
}

void ZBTextObject::setOtherTextAttributes(CFDictionaryRef attributes)
{
    otherAttributes_ = CFRef<CFDictionaryRef>::adopt(attributes ? CFDictionaryCreateCopy(nullptr, attributes) : newAttributes());
}

void ZBTextObject::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBProtoObject::setUpObjectWithSelf(target);
    auto* copy = static_cast<ZBTextObject*>(target);
    copy->setText(text_.get());
    copy->setTextFontName(fontName_.get());
    copy->setTextFontSize(fontSize_);
    copy->setTextColor(color_.get());
    copy->setTextAlignment(alignment_);
    copy->setOtherTextAttributes(otherAttributes_.get());
}

const char* ZBTextObject::classNameForKeyedArchiver() const { return "ZBTextObject"; }

void ZBTextObject::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(text_.get(), ZBTextObjectTextCodingKey);
    coder->encodeObject_forKey(fontName_.get(), ZBTextObjectTextFontNameCodingKey);
    sketchwork::encodeFloat(coder, fontSize_, ZBTextObjectTextFontSizeCodingKey);
    coder->encodeObject_forKey(color_.get(), ZBTextObjectTextColorCodingKey);
    coder->encodeInt64_forKey(static_cast<SInt32>(alignment_), ZBTextObjectTextAlignmentCodingKey);
    CFRef<CFDictionaryRef> archived = CFRef<CFDictionaryRef>::adopt(newArchivedAttributes(otherAttributes_.get()));
    coder->encodeObject_forKey(archived.get(), ZBTextObjectTextOtherAttributesCodingKey);
}

void ZBTextObject::initWithCoder(NSCoder* decoder)
{
    setText(dynamic_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, ZBTextObjectTextCodingKey)));
    setTextFontName(
        dynamic_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, ZBTextObjectTextFontNameCodingKey)));
    if (!fontName_)
        setTextFontName(NSSystemFontName());
    fontSize_ = sketchwork::narrowedToFloat(decoder->decodeDoubleForKey(ZBTextObjectTextFontSizeCodingKey), true).value_or(0);
    setTextColor(static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, ZBTextObjectTextColorCodingKey)));
    alignment_ = static_cast<UInt32>(decoder->decodeInt64ForKey(ZBTextObjectTextAlignmentCodingKey));
    auto* archived = dynamic_cast<CFDictionaryRef>(decoder->decodeObjectOfClasses_forKey(
        {&kNSDictionaryArchiveClass, &kNSNumberArchiveClass, &kZBColorArchiveClass},
        ZBTextObjectTextOtherAttributesCodingKey));
    otherAttributes_ = CFRef<CFDictionaryRef>::adopt(newAttributesOfArchive(archived));
}
