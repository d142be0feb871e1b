#include "platform/appkit/text/font.h"

#include "platform/cf/number.h"

namespace {

constexpr CFTypeID kFontTypeID = 0x4E53464E;   // 'NSFN'

}  // namespace

const CFStringRef NSFontAttributeName = CFSTR("NSFont");
const CFStringRef NSForegroundColorAttributeName = CFSTR("NSColor");
const CFStringRef NSStrokeColorAttributeName = CFSTR("NSStrokeColor");
const CFStringRef NSBackgroundColorAttributeName = CFSTR("NSBackgroundColor");
const CFStringRef NSUnderlineColorAttributeName = CFSTR("NSUnderlineColor");
const CFStringRef NSUnderlineStyleAttributeName = CFSTR("NSUnderline");
const CFStringRef NSStrokeWidthAttributeName = CFSTR("NSStrokeWidth");
const CFStringRef NSKernAttributeName = CFSTR("NSKern");
const CFStringRef NSLigatureAttributeName = CFSTR("NSLigature");
const CFStringRef NSSuperscriptAttributeName = CFSTR("NSSuperScript");
const CFStringRef NSParagraphStyleAttributeName = CFSTR("NSParagraphStyle");
const CFStringRef NSCharacterShapeAttributeName = CFSTR("NSCharacterShape");
const CFStringRef NSGlyphInfoAttributeName = CFSTR("NSGlyphInfo");
const CFStringRef NSShadowAttributeName = CFSTR("NSShadow");
const CFStringRef NSStrikethroughStyleAttributeName = CFSTR("NSStrikethrough");
const CFStringRef NSStrikethroughColorAttributeName = CFSTR("NSStrikethroughColor");
const CFStringRef NSFontNameAttribute = CFSTR("NSFontNameAttribute");

NSFont::NSFont(CFStringRef name, CGFloat size)
    : name_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name))), size_(size)
{
}

NSFont* NSFont::fontWithName_size(CFStringRef name, CGFloat size)
{
    if (!name || !(size > 0))
        return nullptr;
    auto* font = new NSFont(name, size);
    CFAutorelease(font);
    return font;
}

NSFont* NSFont::userFontOfSize(CGFloat size)
{
    return fontWithName_size(CFSTR(""), size > 0 ? size : kNSFontDefaultSize);
}

NSFont* NSFont::fontWithDescriptorAttributes(CFDictionaryRef attributes)
{
    if (!attributes || CFGetTypeID(attributes) != CFDictionaryGetTypeID())
        return nullptr;
    CFTypeRef name = CFDictionaryGetValue(attributes, CFSTR("NSFontNameAttribute"));
    auto* size = dynamic_cast<const NSNumber*>(
        static_cast<const NSObject*>(CFDictionaryGetValue(attributes, CFSTR("NSFontSizeAttribute"))));
    if (!name || CFGetTypeID(name) != CFStringGetTypeID() || !size)
        return nullptr;
    return fontWithName_size(static_cast<CFStringRef>(name), size->doubleValue());
}

CFDictionaryRef NSFont::copyFontDescriptorAttributes() const
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(attributes, CFSTR("NSFontNameAttribute"), name_.get());
    CFRef<CFNumberRef> size = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &size_));
    CFDictionarySetValue(attributes, CFSTR("NSFontSizeAttribute"), size);
    return attributes;
}

bool NSFont::isEqual(const NSObject* other) const
{
    auto* font = dynamic_cast<const NSFont*>(other);
    return font && font->size_ == size_ && CFEqual(font->name_.get(), name_.get());
}

CFTypeID NSFont::typeID() const
{
    return kFontTypeID;
}
