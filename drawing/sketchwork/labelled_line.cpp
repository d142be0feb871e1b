#include "drawing/sketchwork/labelled_line.h"

#include "drawing/sketchwork/text_attributes.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/text/font.h"

namespace {

void copyEntry(const void* key, const void* value, void* into)
{
    CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(into), key, value);
}

}  // namespace

ZBLabelledLine::ZBLabelledLine(double fontSize) : textObject_(CFRef<ZBTextObject*>::adopt(new ZBTextObject(CFSTR(""))))
{
    textObject_->setTextFontSize(fontSize);
}

void ZBLabelledLine::setTextObject(ZBTextObject* textObject)
{
    if (!textObject || textObject == textObject_.get())
        return;
    textObject_ = CFRef<ZBTextObject*>::adopt(static_cast<ZBTextObject*>(textObject->copyWithZone()));
}

CFDictionaryRef ZBLabelledLine::textAttributes() const
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (NSFont* font = NSFont::fontWithName_size(textFontName(), textFontSize()))
        CFDictionarySetValue(attributes, NSFontAttributeName, font);
    if (textColor())
        CFDictionarySetValue(attributes, NSForegroundColorAttributeName, textColor()->colorObject());
    CFDictionaryApplyFunction(otherTextAttributes(), copyEntry, attributes);
    return attributes;
}

void ZBLabelledLine::setTextAttributes(CFDictionaryRef attributes)
{
    if (attributes)
        sketchwork::takeOverTextAttributes(textObject_.get(), attributes);
}

void ZBLabelledLine::beginTextEdit(std::function<void(ZBLabelledLine* self)> undo, CFStringRef actionName)
{
    registerUndo([undo = std::move(undo)](ZBFramedObject* self) { undo(static_cast<ZBLabelledLine*>(self)); });
    if (actionName)
        setActionName(actionName);
}

void ZBLabelledLine::setUserTextFontName(CFStringRef name)
{
    if (!name || (textFontName() && CFEqual(name, textFontName())))
        return;
    beginTextEdit([old = CFRef<CFStringRef>::retain(textFontName())](ZBLabelledLine* self) {
        self->setUserTextFontName(old.get());
    },
                  CFSTR("Change Text"));
    textObject_->setTextFontName(name);
    post(ZBTextObjectDidChangeNotification);
}

void ZBLabelledLine::setUserTextFontSize(double size)
{
    if (size == textFontSize())
        return;
    beginTextEdit([old = textFontSize()](ZBLabelledLine* self) { self->setUserTextFontSize(old); },
                  CFSTR("Change Text"));
    textObject_->setTextFontSize(size);
    post(ZBTextObjectDidChangeNotification);
}

void ZBLabelledLine::setUserTextColor(ZBColor* color)
{
    beginTextEdit([old = CFRef<ZBColor*>::retain(textColor())](ZBLabelledLine* self) {
        self->setUserTextColor(old.get());
    },
                  CFSTR("Change Text"));
    setTextColor(color);
    post(ZBTextObjectDidChangeNotification);
}

void ZBLabelledLine::setUserTextAlignment(UInt64 alignment)
{
    if (alignment == textAlignment())
        return;
    beginTextEdit([old = textAlignment()](ZBLabelledLine* self) { self->setUserTextAlignment(old); },
                  CFSTR("Change Text Alignment"));
    textObject_->setTextAlignment(alignment);
    post(ZBTextObjectDidChangeNotification);
}

void ZBLabelledLine::setUserOtherTextAttributes(CFDictionaryRef attributes)
{
    beginTextEdit([old = CFRef<CFDictionaryRef>::retain(otherTextAttributes())](ZBLabelledLine* self) {
        self->setUserOtherTextAttributes(old.get());
    },
                  CFSTR("Change Text"));
    textObject_->setOtherTextAttributes(attributes);
    post(ZBTextObjectDidChangeNotification);
}

void ZBLabelledLine::setUserTextAttributes(CFDictionaryRef attributes)
{
    beginTextEdit([old = CFRef<CFDictionaryRef>::adopt(textAttributes())](ZBLabelledLine* self) {
        self->setUserTextAttributes(old.get());
    },
                  CFSTR("Change Text"));
    setTextAttributes(attributes);
    post(ZBTextObjectDidChangeNotification);
}

ZBQueryableObject* ZBLabelledLine::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBLineEndingsInterfaceRef())
        return nullptr;
    return ZBStrokedLine::queryInterface(interface);
}

bool ZBLabelledLine::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 1> declared{ZBTextAttributesInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBStrokedLine::conformsToInterface(interface);
}

void ZBLabelledLine::decodeTextObject(NSCoder* decoder, CFStringRef key)
{
    if (auto* text = static_cast<ZBTextObject*>(decoder->decodeObjectOfClass_forKey(kZBTextObjectArchiveClass, key)))
        textObject_ = CFRef<ZBTextObject*>::retain(text);
}
