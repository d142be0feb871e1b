// The measuring line: a labelled line whose text states its length in the user's units. Typing a
// length calibrates the ratio of user units to model units; from then on every drag of an end
// rewrites the number with two decimals and keeps the unit. Numbers are read and written in the
// user's locale (platform/cf/number_formatter.h). A ruler without length, or without ratio,
// refuses a typed length. Main thread only.
#pragma once

#include "drawing/sketchwork/labelled_line.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBRulerRatioCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBRulerTextObjectCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBRulerArchiveClass;

inline constexpr double kZBRulerDefaultFontSize = 12;

class SKETCHWORK_EXPORT ZBRuler : public ZBLabelledLine, public ZBTextInterface {
public:
    // Ratio 0, an empty text of size 12.
    ZBRuler();
    // A new ruler; the caller releases it.
    static ZBRuler* rulerWithOriginPoint_destinationPoint_ratio(CGPoint origin, CGPoint destination, double ratio);

    // The text before the first white space (the whole text without one), and the text after it
    // (null without one). White space: tab and the space separators, not line breaks.
    static CFRef<CFStringRef> rulerNumberSubstringWithString(CFStringRef text);
    static CFRef<CFStringRef> unitNameSubstringWithString(CFStringRef text);
    // Whether the number part reads as a number above 0.
    static bool validateRulerText(CFStringRef text);

    CFStringRef objectTitle() const override;
    double ratio() const { return ratio_; }
    void setRatio(double ratio) { ratio_ = ratio; }
    // The model distance between the points times the ratio.
    double length() const;
    static bool isValidLength(double length) { return length > 0; }

    CFStringRef text() const override { return textObject()->text(); }
    // Takes a valid length as the ruler's new length: the ratio follows. Undoable without action
    // name, back to the previous text and ratio as they were (so that undoing a drag leaves the
    // calibration intact); refused (no change, no undo step) for an invalid text or a ruler of
    // length 0.
    void setUserText(CFStringRef text) override;
    // Rewrites the text with the current length unless it differs from the previous number by
    // 0.009 or less.
    void updateLength(double previousNumber);
    void setOriginChanging(CGPoint origin) override;
    void setDestinationChanging(CGPoint destination) override;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    // The number of the text's number part in single precision; 0 when it has none.
    static double numberOfText(CFStringRef text);
    // Sets both, registering the reverse call, and posts the change.
    void restoreText_ratio(CFStringRef text, double ratio);
    double ratio_ = 0;
};
