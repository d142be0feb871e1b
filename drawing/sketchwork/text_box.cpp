#include "drawing/sketchwork/text_box.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/text_attributes.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/text/paragraph_style.h"

#include <cfloat>

const CFStringRef ZBTextObjectDidChangeNotification = CFSTR("ZBTextObjectDidChangeNotification");
const CFStringRef ZBTextBoxTextObjectCodingKey = CFSTR("ZBTextBoxTextObjectCodingKey");

const NSKeyedArchiveClass kZBTextBoxArchiveClass{"ZBTextBox", sketchwork::decodeNew<ZBTextBox>};

namespace {

CFRef<ZBTextObject*> newTextObjectOfBoxSize()
{
    CFRef<ZBTextObject*> text = CFRef<ZBTextObject*>::adopt(new ZBTextObject());
    text->setTextFontSize(kZBTextBoxDefaultFontSize);
    return text;
}

}  // namespace

ZBTextBox::ZBTextBox() : textObject_(newTextObjectOfBoxSize()) {}

ZBProtoObject* ZBTextBox::newObject() const { return new ZBTextBox(); }

void ZBTextBox::setTextObject(ZBTextObject* textObject)
{
    if (!textObject || textObject == textObject_.get())
        return;
    textObject_ = CFRef<ZBTextObject*>::retain(textObject);
    updateTextBoundingBox();
}

CFStringRef ZBTextBox::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Text Box"));
    return title.get();
}

void ZBTextBox::validateBounds()
{
    ZBFramedObject::validateBounds();
    if (textObject_)
        storeFrameHeight(textObject_->textBoundingBoxSizeWithConstraint({frame().size.width, DBL_MAX}).height);
}

void ZBTextBox::updateTextBoundingBox() { setUserFrame(validFrameWithFrame(frame())); }

void ZBTextBox::setTextColor(ZBColor* color)
{
    textObject_->setTextColor(color);
    resetTextAttributes();
}

CFDictionaryRef ZBTextBox::textAttributes() const
{
    if (textAttributes_)
        return textAttributes_.get();
    const double lineHeight = ZBTextObject::lineHeightForFontName_fontSize(textFontName(), textFontSize());
    CFRef<NSParagraphStyle*> style = CFRef<NSParagraphStyle*>::adopt(new NSParagraphStyle());
    style->setAlignment(textAlignment());
    style->setMinimumLineHeight(lineHeight);
    style->setMaximumLineHeight(lineHeight);
    CFRef<CFMutableDictionaryRef> attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (NSFontNameIsInstalled(textFontName()))
        if (NSFont* font = NSFont::fontWithName_size(textFontName(), textFontSize()))
            CFDictionarySetValue(attributes.get(), NSFontAttributeName, font);
    if (textColor())
        CFDictionarySetValue(attributes.get(), NSForegroundColorAttributeName, textColor()->colorObject());
    CFDictionarySetValue(attributes.get(), NSParagraphStyleAttributeName, style.get());
    CFDictionaryApplyFunction(
        otherTextAttributes(),
        [](const void* key, const void* value, void* into) {
            CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(into), key, value);
        },
        attributes.get());
    textAttributes_ = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreateCopy(nullptr, attributes.get()));
    return textAttributes_.get();
}

void ZBTextBox::setTextAttributes(CFDictionaryRef attributes)
{
    if (!attributes)
        return;
    sketchwork::takeOverTextAttributes(textObject_.get(), attributes);
    if (const auto* style = sketchwork::textAttributeValue<NSParagraphStyle>(attributes, NSParagraphStyleAttributeName))
        textObject_->setTextAlignment(style->alignment());
}

void ZBTextBox::beginTextEdit(std::function<void(ZBTextBox* self)> undo, CFStringRef actionName)
{
    registerUndo([undo = std::move(undo)](ZBFramedObject* self) { undo(static_cast<ZBTextBox*>(self)); });
    setActionName(actionName);
    editActionName_ = actionName;
}

void ZBTextBox::endTextEdit(bool refit)
{
    resetTextAttributes();
    if (refit) {
        updateTextBoundingBox();
        setActionName(editActionName_);
    }
    post(ZBTextObjectDidChangeNotification);
}

std::function<void(ZBTextBox* self)> ZBTextBox::restoringTextObject() const
{
    CFRef<ZBTextObject*> saved = CFRef<ZBTextObject*>::adopt(static_cast<ZBTextObject*>(textObject_->copyWithZone()));
    return [saved](ZBTextBox* self) { self->restoreUserTextObject(saved.get()); };
}

void ZBTextBox::restoreUserTextObject(const ZBTextObject* saved)
{
    beginTextEdit(restoringTextObject(), CFSTR("Change Text"));
    saved->setUpObjectWithSelf(textObject_.get());
    endTextEdit(true);
}

void ZBTextBox::setUserText(CFStringRef text)
{
    if (!text || CFStringGetLength(text) == 0 || (this->text() && CFEqual(text, this->text())))
        return;
    beginTextEdit([old = CFRef<CFStringRef>::retain(this->text())](ZBTextBox* self) { self->setUserText(old.get()); },
                  CFSTR("Change Text"));
    textObject_->setText(text);
    endTextEdit(true);
}

void ZBTextBox::setUserTextFontName(CFStringRef name)
{
    if (!name || (textFontName() && CFEqual(name, textFontName())))
        return;
    beginTextEdit([old = CFRef<CFStringRef>::retain(textFontName())](ZBTextBox* self) {
        self->setUserTextFontName(old.get());
    },
                  CFSTR("Change Text"));
    textObject_->setTextFontName(name);
    endTextEdit(true);
}

void ZBTextBox::setUserTextFontSize(double size)
{
    if (size == textFontSize())
        return;
    beginTextEdit([old = textFontSize()](ZBTextBox* self) { self->setUserTextFontSize(old); }, CFSTR("Change Text"));
    textObject_->setTextFontSize(size);
    endTextEdit(true);
}

void ZBTextBox::setUserTextColor(ZBColor* color)
{
    beginTextEdit([old = CFRef<ZBColor*>::retain(textColor())](ZBTextBox* self) { self->setUserTextColor(old.get()); },
                  CFSTR("Change Text"));
    setTextColor(color);
    post(ZBTextObjectDidChangeNotification);
}

void ZBTextBox::setUserTextAlignment(UInt64 alignment)
{
    if (alignment == textAlignment())
        return;
    beginTextEdit([old = textAlignment()](ZBTextBox* self) { self->setUserTextAlignment(old); },
                  CFSTR("Change Text Alignment"));
    textObject_->setTextAlignment(alignment);
    endTextEdit(true);
}

void ZBTextBox::setUserOtherTextAttributes(CFDictionaryRef attributes)
{
    beginTextEdit([old = CFRef<CFDictionaryRef>::retain(otherTextAttributes())](ZBTextBox* self) {
        self->setUserOtherTextAttributes(old.get());
    },
                  CFSTR("Change Text"));
    textObject_->setOtherTextAttributes(attributes);
    endTextEdit(false);
}

void ZBTextBox::setUserTextAttributes(CFDictionaryRef attributes)
{
    beginTextEdit(restoringTextObject(), CFSTR("Change Text"));
    setTextAttributes(attributes);
    endTextEdit(true);
}

NSColor* ZBTextBox::genericColor() const { return textColor() ? textColor()->colorObject() : nullptr; }

void ZBTextBox::setGenericColor(NSColor* color)
{
    CFRef<ZBColor*> wrapped = CFRef<ZBColor*>::adopt(ZBColor::colorWithColorObject(color));
    if (wrapped)
        setUserTextColor(wrapped.get());
}

void ZBTextBox::setUpObjectWithSelf(ZBProtoObject* target) const
{
    auto* box = static_cast<ZBTextBox*>(target);
    CFRef<ZBProtoObject*> text = CFRef<ZBProtoObject*>::adopt(textObject_->copyWithZone());
    box->setTextObject(static_cast<ZBTextObject*>(text.get()));
    ZBFramedObject::setUpObjectWithSelf(target);
}

const char* ZBTextBox::classNameForKeyedArchiver() const { return "ZBTextBox"; }

void ZBTextBox::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(textObject_.get(), ZBTextBoxTextObjectCodingKey);
    ZBFramedObject::encodeWithCoder(coder);
}

void ZBTextBox::initWithCoder(NSCoder* decoder)
{
    ZBFramedObject::initWithCoder(decoder);
    if (auto* text = static_cast<ZBTextObject*>(
            decoder->decodeObjectOfClass_forKey(kZBTextObjectArchiveClass, ZBTextBoxTextObjectCodingKey)))
        textObject_ = CFRef<ZBTextObject*>::retain(text);
}

bool ZBTextBox::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 3> declared{ZBTextInterfaceRef(), ZBTextAttributesInterfaceRef(),
                                                        ZBGenericColorInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBFramedObject::conformsToInterface(interface);
}
