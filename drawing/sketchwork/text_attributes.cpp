#include "drawing/sketchwork/text_attributes.h"

#include "platform/appkit/text/font.h"

namespace sketchwork {

namespace {

// The entries of an edited dictionary that are taken over, in this order.
const CFStringRef kTakenOverAttributes[] = {NSUnderlineStyleAttributeName, NSUnderlineColorAttributeName,
                                            NSStrikethroughColorAttributeName, NSStrikethroughStyleAttributeName};

}  // namespace

void takeOverTextAttributes(ZBTextObject* object, CFDictionaryRef attributes)
{
    const NSFont* font = textAttributeValue<NSFont>(attributes, NSFontNameAttribute);
    if (!font)
        font = textAttributeValue<NSFont>(attributes, NSFontAttributeName);
    if (font) {
        object->setTextFontName(font->fontName());
        object->setTextFontSize(font->pointSize());
    }
    if (const auto* colour = textAttributeValue<NSColor>(attributes, NSForegroundColorAttributeName))
        object->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithColorObject(const_cast<NSColor*>(colour))).get());
    CFRef<CFMutableDictionaryRef> other =
        CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, object->otherTextAttributes()));
    for (CFStringRef key : kTakenOverAttributes)
        if (const void* value = CFDictionaryGetValue(attributes, key))
            CFDictionarySetValue(other.get(), key, value);
    object->setOtherTextAttributes(other.get());
}

}  // namespace sketchwork
