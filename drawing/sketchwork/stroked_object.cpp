#include "drawing/sketchwork/stroked_object.h"

#include "drawing/sketchwork/library_archive.h"

const CFStringRef ZBStrokedObjectCodingKey = CFSTR("ZBStrokedObjectCodingKey");
const CFStringRef ZBObjectStrokeWidthCodingKey = CFSTR("ZBObjectStrokeWidthCodingKey");
const CFStringRef ZBObjectStrokePatternTypeCodingKey = CFSTR("ZBObjectStrokePatternTypeCodingKey");
const CFStringRef ZBObjectStrokeIsHiddenCodingKey = CFSTR("ZBObjectStrokeIsHiddenCodingKey");
const CFStringRef ZBObjectStrokeZBColorCodingKey = CFSTR("ZBObjectStrokeZBColorCodingKey");

namespace {

// The stroke of an archive older than the style objects, from its separate keys.
CFRef<ZBStroke*> strokeFromSeparateKeys(NSCoder* decoder)
{
    CFRef<ZBStroke*> stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(decoder->decodeDoubleForKey(ZBObjectStrokeWidthCodingKey));
    stroke->setStrokePatternType(static_cast<SInt32>(decoder->decodeInt64ForKey(ZBObjectStrokePatternTypeCodingKey)));
    stroke->setHidden(decoder->decodeBoolForKey(ZBObjectStrokeIsHiddenCodingKey));
    if (decoder->containsValueForKey(ZBObjectStrokeZBColorCodingKey))
        stroke->setStrokeColor(
            static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, ZBObjectStrokeZBColorCodingKey)));
    return stroke;
}

}  // namespace

const NSKeyedArchiveClass kZBStrokedObjectArchiveClass{"ZBStrokedObject", sketchwork::decodeNew<ZBStrokedObject>};

ZBStrokedObject::ZBStrokedObject(CGRect frame) : ZBFramedObject(frame), stroke_(CFRef<ZBStroke*>::adopt(new ZBStroke())) {}

ZBProtoObject* ZBStrokedObject::newObject() const { return new ZBStrokedObject(); }

void ZBStrokedObject::setStroke(ZBStroke* stroke)
{
    if (stroke)
        stroke_ = CFRef<ZBStroke*>::retain(stroke);
}

NSColor* ZBStrokedObject::genericColor() const { return stroke_->strokeColor()->colorObject(); }

void ZBStrokedObject::setGenericColor(NSColor* color)
{
    CFRef<ZBColor*> wrapped = CFRef<ZBColor*>::adopt(ZBColor::colorWithColorObject(color));
    setUserStrokeColor(wrapped.get());
}

void ZBStrokedObject::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBFramedObject::setUpObjectWithSelf(target);
    CFRef<ZBStroke*> copy = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke_->setUpObjectWithSelf(copy.get());
    static_cast<ZBStrokedObject*>(target)->setStroke(copy.get());
}

const char* ZBStrokedObject::classNameForKeyedArchiver() const { return "ZBStrokedObject"; }

void ZBStrokedObject::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(stroke_.get(), ZBStrokedObjectCodingKey);
    ZBFramedObject::encodeWithCoder(coder);
}

void ZBStrokedObject::initWithCoder(NSCoder* decoder)
{
    ZBFramedObject::initWithCoder(decoder);
    if (objectVersion() < kZBFramedObjectVersionStyleObjects) {
        stroke_ = strokeFromSeparateKeys(decoder);
        return;
    }
    if (decoder->containsValueForKey(ZBStrokedObjectCodingKey))
        setStroke(static_cast<ZBStroke*>(decoder->decodeObjectOfClass_forKey(kZBStrokeArchiveClass, ZBStrokedObjectCodingKey)));
}

bool ZBStrokedObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{ZBStrokeObjectInterfaceRef(), ZBGenericColorInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBFramedObject::conformsToInterface(interface);
}
