#include "core/text/text_layout.h"

#include "core/cocoa_support.h"

using core::cocoa::assertionFailed;

void CTFrame::draw(CGContextRef context) const
{
    if (context && text)
        CGContextDrawAttributedTextInRect(context, text.get(), attributes.get(), bounds);
}

CTFrame kq_newCTFrameRefWithBounds(CFStringRef text, CFDictionaryRef attributes, CGRect bounds)
{
    return CTFrame{CFRef<CFStringRef>::retain(text), CFRef<CFDictionaryRef>::retain(attributes), bounds};
}

CGRect kq_boundsWithMaxWidth(CFStringRef text, CFDictionaryRef attributes, CGFloat maxWidth)
{
    if (!text || CFStringGetLength(text) == 0) {
        assertionFailed("self.length > 0");
        return CGRectZero;
    }
    const CGSize size = CGAttributedTextMeasure(text, attributes, maxWidth);
    if (size.width <= 0 || size.height <= 0) {
        assertionFailed("linesCount > 0");
        return CGRectZero;
    }
    return CGRectMake(0, 0, size.width, size.height);
}

void kq_drawInBounds(CFStringRef text, CFDictionaryRef attributes, CGRect rect)
{
    if (!text || CFStringGetLength(text) == 0) {
        assertionFailed("self.length > 0");
        return;
    }
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    CGContextSetLineJoin(context, kCGLineJoinBevel);
    kq_newCTFrameRefWithBounds(text, attributes, rect).draw(context);
}

CGSize text_size_with_max_width(CFStringRef text, CFDictionaryRef attributes, CGFloat maxWidth)
{
    return text ? CGAttributedTextMeasure(text, attributes, maxWidth) : CGSize{0, 0};
}
