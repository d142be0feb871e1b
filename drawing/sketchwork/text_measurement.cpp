// How a text object turns into attributes and sizes.
#include "drawing/sketchwork/font.h"
#include "drawing/sketchwork/text_object.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/text/paragraph_style.h"

#include <cfloat>
#include <cmath>

namespace {

// Whether the text has a lower-case letter that descends below the baseline.
bool hasDescendingLetter(CFStringRef text)
{
    return text && CFStringToUTF8(text).find_first_of("gjpqy") != std::string::npos;
}

bool hasText(const ZBTextObject* object) { return object && object->text() && CFStringGetLength(object->text()) > 0; }

CFRef<ZBFont*> fontOf(const ZBTextObject* object)
{
    return CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(object->textFontName(), object->textFontSize()));
}

// The object's text laid out in its substituted font, lines of the font's default height.
NSTextLayoutSize layOut(const ZBTextObject* object, CGFloat width)
{
    CFRef<ZBFont*> font = fontOf(object);
    if (!font || !hasText(object))
        return {};
    return NSTextLayOut(object->text(), font->fontName(), object->textFontSize(), font->lineHeight(), width)
        .value_or(NSTextLayoutSize{});
}

NSParagraphStyle* newParagraphStyle(UInt64 alignment)
{
    auto* style = new NSParagraphStyle();
    style->setAlignment(alignment);
    return style;
}

}  // namespace

double ZBTextObject::lineHeightForFontName_fontSize(CFStringRef name, double size)
{
    const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(name, size);
    return metrics ? std::ceil(metrics->lineHeight()) : 0;
}

double ZBTextObject::lineHeightForFontName_fontSize_withTextObject(CFStringRef name, double size, const ZBTextObject* object)
{
    const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(name, size);
    if (!metrics)
        return 0;
    const bool descends = object && hasDescendingLetter(object->text());
    return std::ceil(metrics->capHeight + (descends ? metrics->descender : 0));
}

std::size_t ZBTextObject::lineCountWithConstraint_withTextObject(CGSize constraint, const ZBTextObject* object)
{
    return layOut(object, constraint.width).lineCount;
}

CGSize ZBTextObject::textBoundingBoxSizeWithConstraint_withTextObject(CGSize constraint, const ZBTextObject* object)
{
    if (!hasText(object))
        return CGSize{};
    if (constraint.width == DBL_MAX)
        return layOut(object, constraint.width).size;
    const double lineHeight = lineHeightForFontName_fontSize(object->textFontName(), object->textFontSize());
    const auto lines = static_cast<double>(lineCountWithConstraint_withTextObject(constraint, object));
    return CGSizeMake(constraint.width, std::ceil(lineHeight * lines));
}

NSParagraphStyle* ZBTextObject::centerTextAlignmentParagraphStyle()
{
    static NSParagraphStyle* const style = newParagraphStyle(NSCenterTextAlignment);
    return style;
}

NSParagraphStyle* ZBTextObject::leftTextAlignmentParagraphStyle()
{
    static NSParagraphStyle* const style = newParagraphStyle(NSLeftTextAlignment);
    return style;
}

CFDictionaryRef ZBTextObject::textAttributes() const
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFRef<ZBFont*> font = fontOf(this);
    if (font)
        CFDictionarySetValue(attributes, NSFontAttributeName, font->fontObject());
    CFRef<NSParagraphStyle*> style = CFRef<NSParagraphStyle*>::adopt(newParagraphStyle(textAlignment()));
    style->setLineSpacing(1.0);
    const CGFloat lineHeight = font ? font->lineHeight() : 0;
    style->setMinimumLineHeight(lineHeight);
    style->setMaximumLineHeight(lineHeight);
    CFDictionarySetValue(attributes, NSParagraphStyleAttributeName, style.get());
    if (textColor())
        CFDictionarySetValue(attributes, NSForegroundColorAttributeName, textColor()->colorObject());
    return attributes;
}

CGSize ZBTextObject::textBoundingBoxSizeWithConstraint(CGSize constraint) const { return layOut(this, constraint.width).size; }

CGSize ZBTextObject::prefferedTextBoundingBox() const { return textBoundingBoxSizeWithConstraint({DBL_MAX, DBL_MAX}); }

CFRef<CFStringRef> ZBTextObject::textFontNameAfterSubstitution() const
{
    CFRef<ZBFont*> font = fontOf(this);
    return CFRef<CFStringRef>::retain(font ? font->fontName() : nullptr);
}
