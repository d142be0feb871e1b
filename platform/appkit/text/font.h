// Fonts as the text attributes name them: a font name and a size in points, the empty name being
// the system's interface font. And the keys of text attribute dictionaries. Any thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

class NSFont : public NSObject {
public:
    // Autoreleased; null for a null name or a size that is not above 0.
    static NSFont* fontWithName_size(CFStringRef name, CGFloat size);
    // The interface font; a size of 0 gives the default size (12 points). Autoreleased.
    static NSFont* userFontOfSize(CGFloat size);
    // The font that descriptor attributes name (autoreleased); null when "NSFontNameAttribute" is
    // not a string or "NSFontSizeAttribute" is not a positive number.
    static NSFont* fontWithDescriptorAttributes(CFDictionaryRef attributes);

    CFStringRef fontName() const { return name_.get(); }
    CGFloat pointSize() const { return size_; }
    // New dictionary of "NSFontNameAttribute" and "NSFontSizeAttribute"; the caller releases it.
    CFDictionaryRef copyFontDescriptorAttributes() const;

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;

private:
    NSFont(CFStringRef name, CGFloat size);
    CFRef<CFStringRef> name_;
    CGFloat size_;
};

inline constexpr CGFloat kNSFontDefaultSize = 12;

extern const CFStringRef NSFontAttributeName;
extern const CFStringRef NSForegroundColorAttributeName;
extern const CFStringRef NSStrokeColorAttributeName;
extern const CFStringRef NSBackgroundColorAttributeName;
extern const CFStringRef NSUnderlineColorAttributeName;
extern const CFStringRef NSUnderlineStyleAttributeName;
extern const CFStringRef NSStrokeWidthAttributeName;
extern const CFStringRef NSKernAttributeName;
extern const CFStringRef NSLigatureAttributeName;
extern const CFStringRef NSSuperscriptAttributeName;
extern const CFStringRef NSParagraphStyleAttributeName;
extern const CFStringRef NSCharacterShapeAttributeName;
extern const CFStringRef NSGlyphInfoAttributeName;
extern const CFStringRef NSShadowAttributeName;
extern const CFStringRef NSStrikethroughStyleAttributeName;
extern const CFStringRef NSStrikethroughColorAttributeName;
// Where edited text attributes hand over a chosen font (an NSFont), beside NSFontAttributeName.
extern const CFStringRef NSFontNameAttribute;
