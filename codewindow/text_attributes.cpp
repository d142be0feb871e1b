#include "codewindow/text_attributes.h"

#include "platform/appkit/color.h"
#include "platform/appkit/text/font.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>
#include <vector>

namespace {

struct ColourEntry {
    CFStringRef platformKey;
    CFStringRef crossKey;
};

const std::vector<ColourEntry>& colourEntries()
{
    static const std::vector<ColourEntry> entries{
        {NSForegroundColorAttributeName, CFSTR("__CWForegroundColor")},
        {NSStrokeColorAttributeName, CFSTR("__CWStrokeColor")},
        {NSUnderlineColorAttributeName, CFSTR("__CWUnderlineColor")},
    };
    return entries;
}

const CFStringRef kCrossFontKey = CFSTR("__CWFont");
const CFStringRef kColourKeys[4] = {CFSTR("r"), CFSTR("g"), CFSTR("b"), CFSTR("a")};

// Entries kept besides the font and colours, when their values are numbers.
bool isKeptNumberEntry(CFStringRef key)
{
    for (CFStringRef kept : {NSCharacterShapeAttributeName, NSKernAttributeName, NSLigatureAttributeName,
                             NSStrokeWidthAttributeName, NSSuperscriptAttributeName, NSUnderlineStyleAttributeName,
                             NSGlyphInfoAttributeName})
        if (CFEqual(key, kept))
            return true;
    return false;
}

bool isNumber(CFTypeRef value)
{
    return dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value));
}

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFDictionaryRef> colourDictionary(const NSColor* color)
{
    const CGFloat components[4] = {color->redComponent(), color->greenComponent(), color->blueComponent(),
                                   color->alphaComponent()};
    CFRef<CFMutableDictionaryRef> dictionary = newDictionary();
    for (int i = 0; i < 4; ++i)
        CFDictionarySetValue(dictionary, kColourKeys[i],
                             CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &components[i])));
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

NSColor* colourOfDictionary(CFTypeRef value)
{
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID())
        return nullptr;
    CGFloat c[4];
    for (int i = 0; i < 4; ++i) {
        auto* number = dynamic_cast<const NSNumber*>(
            static_cast<const NSObject*>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), kColourKeys[i])));
        if (!number)
            return nullptr;
        c[i] = number->doubleValue();
    }
    return NSColor::colorWithDeviceRed_green_blue_alpha(c[0], c[1], c[2], c[3]);
}

std::vector<CFRef<CFStringRef>> keysOf(CFDictionaryRef dictionary)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(count);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
    std::vector<CFRef<CFStringRef>> result;
    for (const void* key : keys)
        result.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(key)));
    return result;
}

// Removes every entry but the font and colour entries of one form (fontKey, the colour keys named
// by the member) and the kept number entries.
void keepOnly(CFMutableDictionaryRef attributes, CFStringRef fontKey, CFStringRef ColourEntry::*colourKey)
{
    for (const CFRef<CFStringRef>& key : keysOf(attributes)) {
        const bool isObjectEntry = CFEqual(key.get(), fontKey) ||
                                   std::any_of(colourEntries().begin(), colourEntries().end(),
                                               [&](const ColourEntry& entry) { return CFEqual(key.get(), entry.*colourKey); });
        if (!isObjectEntry && !(isKeptNumberEntry(key) && isNumber(CFDictionaryGetValue(attributes, key.get()))))
            CFDictionaryRemoveValue(attributes, key.get());
    }
}

CFDictionaryRef newDefaultAttributes(const NSColor* foreground)
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(attributes, NSFontAttributeName, NSFont::userFontOfSize(0));
    CFDictionarySetValue(attributes, NSForegroundColorAttributeName, foreground);
    const SInt64 noUnderline = 0;
    CFDictionarySetValue(attributes, NSUnderlineStyleAttributeName,
                         CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &noUnderline)));
    return attributes;
}

}  // namespace

CFDictionaryRef CWStrAttrsCreateDefault()
{
    return newDefaultAttributes(NSColor::blackColor());
}

CFDictionaryRef CWStrAttrsCreateDefaultHotkey()
{
    return newDefaultAttributes(NSColor::colorWithDeviceRed_green_blue_alpha(0.612, 0, 0, 1));
}

void CWStrAttrsConvertCurrentToCrossPlatform(CFMutableDictionaryRef attributes)
{
    if (!attributes)
        return;
    if (auto* font = dynamic_cast<const NSFont*>(static_cast<const NSObject*>(CFDictionaryGetValue(attributes, NSFontAttributeName))))
        CFDictionarySetValue(attributes, kCrossFontKey, CFRef<CFDictionaryRef>::adopt(font->copyFontDescriptorAttributes()));
    CFDictionaryRemoveValue(attributes, NSFontAttributeName);
    for (const ColourEntry& entry : colourEntries()) {
        if (auto* color = dynamic_cast<const NSColor*>(static_cast<const NSObject*>(CFDictionaryGetValue(attributes, entry.platformKey))))
            CFDictionarySetValue(attributes, entry.crossKey, colourDictionary(color));
        CFDictionaryRemoveValue(attributes, entry.platformKey);
    }
    keepOnly(attributes, kCrossFontKey, &ColourEntry::crossKey);
}

void CWStrAttrsConvertCrossToCurrentPlatform(CFMutableDictionaryRef attributes)
{
    if (!attributes)
        return;
    if (CFDictionaryContainsKey(attributes, kCrossFontKey)) {
        NSFont* font = NSFont::fontWithDescriptorAttributes(
            static_cast<CFDictionaryRef>(CFDictionaryGetValue(attributes, kCrossFontKey)));
        if (!font) {
            XBLogWarning("failed to make font");
            font = NSFont::userFontOfSize(0);
        }
        CFDictionarySetValue(attributes, NSFontAttributeName, font);
        CFDictionaryRemoveValue(attributes, kCrossFontKey);
    }
    for (const ColourEntry& entry : colourEntries()) {
        if (NSColor* color = colourOfDictionary(CFDictionaryGetValue(attributes, entry.crossKey)))
            CFDictionarySetValue(attributes, entry.platformKey, color);
        CFDictionaryRemoveValue(attributes, entry.crossKey);
    }
    keepOnly(attributes, NSFontAttributeName, &ColourEntry::platformKey);
}

void CWStrAttrsEncode(CFDictionaryRef attributes, NSCoder* coder, CFStringRef key)
{
    if (!attributes || !coder)
        return;
    CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, attributes));
    CWStrAttrsConvertCurrentToCrossPlatform(copy);
    coder->encodeObject_forKey(copy.get(), key);
}

bool CWStrAttrsDecode(CFRef<CFDictionaryRef>* attributes, NSCoder* coder, CFStringRef key)
{
    if (!attributes || !coder)
        return false;
    CFTypeRef decoded = coder->decodeObjectOfClasses_forKey(
        {&kNSDictionaryArchiveClass, &kNSNumberArchiveClass, &kNSStringArchiveClass}, key);
    auto* dictionary = dynamic_cast<NSMutableDictionary*>(const_cast<NSObject*>(static_cast<const NSObject*>(decoded)));
    if (!dictionary)
        return false;
    CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, dictionary));
    CWStrAttrsConvertCrossToCurrentPlatform(copy);
    *attributes = CFRef<CFDictionaryRef>::retain(copy.get());
    return true;
}
