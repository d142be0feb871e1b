#include "core/text/host_text.h"

#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"

#include <algorithm>
#include <optional>

namespace {

constexpr CGFloat kMeasureAreaWidth = 5000;

CFStringRef fontOrGeneva(CFStringRef font)
{
    return font ? font : CFSTR("Geneva");
}

// Spaces at the start and at the end of the text.
std::pair<CFIndex, CFIndex> outerSpaces(CFStringRef text)
{
    const CFIndex length = CFStringGetLength(text);
    CFIndex leading = 0;
    while (leading < length && CFStringGetCharacterAtIndex(text, leading) == ' ')
        ++leading;
    CFIndex trailing = 0;
    while (trailing < length - leading && CFStringGetCharacterAtIndex(text, length - 1 - trailing) == ' ')
        ++trailing;
    return {leading, trailing};
}

void colourComponents(const NSColor* colour, CGFloat out[4])
{
    out[0] = colour ? colour->redComponent() : 0;
    out[1] = colour ? colour->greenComponent() : 0;
    out[2] = colour ? colour->blueComponent() : 0;
    out[3] = colour ? colour->alphaComponent() : 1;
}

CGContextRef currentCGContext()
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    return context ? context->CGContext() : nullptr;
}

// One line at the baseline point; the widened inked box, or nothing when no line could be made.
std::optional<NSRect> printLine(CGContextRef context, CFStringRef text, CGPoint baseline, CFStringRef font, float size,
                                const NSColor* colour, bool measure)
{
    CGFloat components[4];
    colourComponents(colour, components);
    const std::optional<CGRect> inked = NSTextShowLineAtPoint(context, text, font, size, baseline, components, measure);
    if (!inked)
        return std::nullopt;
    const auto [leading, trailing] = outerSpaces(text);
    NSRect box = *inked;
    box.size.width += 0.4 * size * static_cast<CGFloat>(leading) + 0.4 * size * static_cast<CGFloat>(trailing) + 0.2 * size;
    return box;
}

CFDictionaryRef newAttributes(CFStringRef font, float size, const NSColor* colour)
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef name = NSFontNameIsInstalled(fontOrGeneva(font)) ? fontOrGeneva(font) : NSSystemFontName();
    if (NSFont* chosen = NSFont::fontWithName_size(name, size))
        CFDictionarySetValue(attributes, NSFontAttributeName, chosen);
    if (colour)
        CFDictionarySetValue(attributes, NSForegroundColorAttributeName, colour);
    return attributes;
}

SInt32 printInBox(CFStringRef text, NSRect& box, CFStringRef font, float size, const NSColor* colour, SInt32 measure,
                  UInt64 alignment)
{
    const CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(newAttributes(font, size, colour));
    const bool some = text && CFStringGetLength(text) > 0;
    if (!measure && some) {
        if (CGContextRef context = currentCGContext()) {
            CGFloat components[4];
            colourComponents(colour, components);
            const CFStringRef name = NSFontNameIsInstalled(fontOrGeneva(font)) ? fontOrGeneva(font) : NSSystemFontName();
            const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(name, size);
            NSTextDrawInRect(context, text, name, size, metrics ? metrics->lineHeight() : size, box, alignment, components);
        }
    }
    const CGSize measured = some ? CGAttributedTextMeasure(text, attributes.get(), box.size.width) : CGSize{0, 0};
    box.origin.y += box.size.height - measured.height;
    box.size = measured;
    return 0;
}

}  // namespace

CGFloat NQD__StringWidth(CFStringRef text, CFStringRef font, float size)
{
    if (!text)
        return 0;
    const CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(newAttributes(font, size, nullptr));
    return CGAttributedTextMeasure(text, attributes.get(), kMeasureAreaWidth).width;
}

CGFloat NQD__String_Height(CFStringRef text, CFStringRef font, float size)
{
    if (!text)
        return 0;
    const CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(newAttributes(font, size, nullptr));
    return CGAttributedTextMeasure(text, attributes.get(), kMeasureAreaWidth).height;
}

SInt32 NQD__Print_CG(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                     const NSColor* colour, SInt32 measure)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    const std::optional<NSRect> drawn =
        printLine(currentCGContext(), text, CGPointMake(x, H - y - 1), fontOrGeneva(font), size, colour, measure != 0);
    if (drawn)
        box = *drawn;
    return 0;
}

SInt32 NQD__Print(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                  const NSColor* colour, SInt32 measure)
{
    return NQD__Print_CG(text, x, y, H, box, font, size, colour, measure);
}

void NQD__Print_Shadow(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                       const NSColor* colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                NQD__Print_CG(text, x + dx, y + dy, H, box, font, size, colour, 0);
}

SInt32 NQD__Print(CFStringRef text, NSRect& box, CFStringRef font, float size, const NSColor* colour, SInt32 measure)
{
    return printInBox(text, box, font, size, colour, measure, NSLeftTextAlignment);
}

SInt32 NQD__Print_centered(CFStringRef text, NSRect& box, CFStringRef font, float size, const NSColor* colour,
                           SInt32 measure)
{
    return printInBox(text, box, font, size, colour, measure, NSCenterTextAlignment);
}

SInt32 QDX_Print(CFStringRef text, double x, double y, CGFloat H, NSRect& box, float size, const NSColor* colour,
                 SInt32 measure, CGContextRef context)
{
    box = NSMakeRect(0, 0, 0, 0);
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    const std::optional<NSRect> drawn =
        printLine(context, text, CGPointMake(x - 0.5, H - y), NSSystemFontName(), size, colour, measure != 0);
    if (drawn)
        box = *drawn;
    return 0;
}

NSRect QDX_Print_Get_Text_Box(CFStringRef text, float size, CGContextRef context)
{
    NSRect box = NSMakeRect(0, 0, 0, 0);
    if (text)
        QDX_Print(text, 0, 0, 0, box, size, nullptr, 1, context);
    return box;
}

CGFloat QDX_StringWidth(CFStringRef text, float size, CGContextRef context)
{
    return QDX_Print_Get_Text_Box(text, size, context).size.width;
}

CGFloat QDX_Font_Height(CFStringRef text, float size, CGContextRef context)
{
    return QDX_Print_Get_Text_Box(text, size, context).size.height;
}
