// The drawing library's font value: a platform font of a name and a size in points. A name that no
// installed font has is replaced by the system font of that size, with a log line the first time. Creators hand
// the caller one reference. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/text/font.h"

class SKETCHWORK_EXPORT ZBFont : public NSObject {
public:
    static ZBFont* systemFontOfSize(CGFloat size);
    static ZBFont* boldSystemFontOfSize(CGFloat size);
    // Null for a size that is not above 0.
    static ZBFont* fontWithName_size(CFStringRef name, CGFloat size);

    // Not owned by the caller.
    NSFont* fontObject() const { return font_.get(); }
    CFStringRef fontName() const { return font_->fontName(); }
    // The platform layout's default line height of the font (ascender + descender + leading).
    CGFloat lineHeight() const;

    CFTypeID typeID() const override;

private:
    explicit ZBFont(NSFont* font);
    CFRef<NSFont*> font_;
};
