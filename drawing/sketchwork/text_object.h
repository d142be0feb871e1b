// A piece of styled text of a drawing: the string, a font name and size in points, a colour, an
// alignment (the paragraph alignment numbers of platform/appkit/text/font_metrics.h) and other text
// attributes (underline and strikethrough styles and colours under the platform's attribute names).
//
// The font name is kept as stored, also when no installed font has it; drawing and measuring then
// use the system font (textFontNameAfterSubstitution), so that a drawing keeps its author's font.
//
// Measurement goes two ways: through the object (textAttributes, textBoundingBoxSizeWithConstraint:
// lines of the font's default line height) and through the class operations (line heights of the
// named font rounded up to whole points, 0 when no such font is installed).
// Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/proto_object.h"

class NSParagraphStyle;

SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectDefaultFontName;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextFontNameCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextFontSizeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextColorCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextAlignmentCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectTextOtherAttributesCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTextObjectArchiveClass;

inline constexpr double kZBTextObjectDefaultFontSize = 13;

class SKETCHWORK_EXPORT ZBTextObject : public ZBProtoObject, public NSCoding {
public:
    // The localised word "Text".
    ZBTextObject();
    explicit ZBTextObject(CFStringRef text);

    // Black; the caller releases it.
    static ZBColor* defaultTextColor();

    // Plain accessors. Getters answer values not owned by the caller; setters copy or retain.
    CFStringRef text() const { return text_.get(); }
    void setText(CFStringRef text);
    CFStringRef textFontName() const { return fontName_.get(); }
    void setTextFontName(CFStringRef name);
    double textFontSize() const { return fontSize_; }
    void setTextFontSize(double size) { fontSize_ = size; }
    ZBColor* textColor() const { return color_.get(); }
    void setTextColor(ZBColor* color) { color_ = CFRef<ZBColor*>::retain(color); }
    UInt64 textAlignment() const { return alignment_; }
    void setTextAlignment(UInt64 alignment) { alignment_ = alignment; }
    // Never null.
    CFDictionaryRef otherTextAttributes() const { return otherAttributes_.get(); }
    void setOtherTextAttributes(CFDictionaryRef attributes);

    // Class measurement. A font name of no installed font measures 0.
    static double lineHeightForFontName_fontSize(CFStringRef name, double size);
    // Cap height, plus the descent when the text has one of g, j, p, q, y; rounded up.
    static double lineHeightForFontName_fontSize_withTextObject(CFStringRef name, double size, const ZBTextObject* object);
    static std::size_t lineCountWithConstraint_withTextObject(CGSize constraint, const ZBTextObject* object);
    static CGSize textBoundingBoxSizeWithConstraint_withTextObject(CGSize constraint, const ZBTextObject* object);
    // Shared styles, centred and left aligned. Not owned by the caller.
    static NSParagraphStyle* centerTextAlignmentParagraphStyle();
    static NSParagraphStyle* leftTextAlignmentParagraphStyle();

    // Measurement of the object: a new dictionary of the font, paragraph style and colour (the
    // caller releases it; the other attributes are not in it).
    CFDictionaryRef textAttributes() const;
    // The laid out text's size within the constraint; (0, 0) without text.
    CGSize textBoundingBoxSizeWithConstraint(CGSize constraint) const;
    CGSize prefferedTextBoundingBox() const;
    // The font name that drawing uses: the system font's when no installed font has the name.
    CFRef<CFStringRef> textFontNameAfterSubstitution() const;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);

protected:
    ZBProtoObject* newObject() const override;

private:
    CFRef<CFStringRef> text_;
    CFRef<CFStringRef> fontName_;
    double fontSize_ = kZBTextObjectDefaultFontSize;
    CFRef<ZBColor*> color_;
    UInt64 alignment_ = 0;
    CFRef<CFDictionaryRef> otherAttributes_;
};
