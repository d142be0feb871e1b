// The outline of a drawing object: colour (black), width (0; only 0 to 60 are taken), pattern
// type (0 draws a solid line) and hidden flag. Archived with its own keys; reading keeps the
// defaults for what is missing or out of range. Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBStrokeZBColorCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBStrokeWidthCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBStrokePatternTypeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBStrokeHiddenCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBStrokeArchiveClass;

inline constexpr double ZBStrokeMinWidth = 0;
inline constexpr double ZBStrokeMaxWidth = 60;

class SKETCHWORK_EXPORT ZBStroke : public NSObject, public NSCoding {
public:
    ZBStroke();

    // Not owned by the caller; never null (null is refused).
    ZBColor* strokeColor() const { return color_.get(); }
    void setStrokeColor(ZBColor* color);
    double strokeWidth() const { return width_; }
    // Taken only from ZBStrokeMinWidth to ZBStrokeMaxWidth.
    void setStrokeWidth(double width);
    SInt32 strokePatternType() const { return patternType_; }
    void setStrokePatternType(SInt32 type) { patternType_ = type; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Gives the target this stroke's colour, width, pattern and flag.
    void setUpObjectWithSelf(ZBStroke* target) const;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    CFRef<ZBColor*> color_;
    double width_ = 0;
    SInt32 patternType_ = 0;
    bool hidden_ = false;
};
