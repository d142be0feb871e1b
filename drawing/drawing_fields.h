// The texts of the drawing's size and length fields. A size is typed as a width, anything that is
// no digit, and a height ("640 x 480", "640x480", "640, 480", "640 by 480"); a sign is part of
// the width but is skipped before the height. A duration is a decimal number of seconds in the
// user's locale; an empty entry, zero or less means an unlimited drawing, which shows as the empty
// text (so that the field shows its placeholder). A colour well of the drawing's panels offers
// opacity in the colour panel while it is active. Main thread only.
#pragma once

#include "platform/appkit/color_well.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"

class KQSizeFormatter : public NSObject, public NSCoding {
public:
    static const NSKeyedArchiveClass kArchiveClass;

    bool positiveSizesOnly() const { return positiveSizesOnly_; }
    void setPositiveSizesOnly(bool positive) { positiveSizesOnly_ = positive; }
    bool forceIntegerSizes() const { return forceIntegerSizes_; }
    void setForceIntegerSizes(bool integers) { forceIntegerSizes_ = integers; }

    // Whether the text reads as a size; the size goes to the out argument when given. Text after
    // the height is ignored; a number that is not finite is no size.
    static bool getSize_fromUserString(CGSize* size, CFStringRef string);
    // "%.0f x %.0f" with whole numbers forced, "%f x %f" otherwise (the caller releases it).
    CFStringRef copyStringForSize(CGSize size) const;
    // The entered size, checked and with whole numbers forced raised to the next whole number. On
    // refusal the error text (when asked for; autoreleased) says why.
    bool getObjectValue_forString_errorDescription(CGSize* size, CFStringRef string, CFStringRef* error) const;

    // A new formatter of the same class with both flags; the caller releases it.
    KQSizeFormatter* copy() const;
    const char* classNameForKeyedArchiver() const override { return "KQSizeFormatter"; }
    void encodeWithCoder(NSCoder* coder) const override;
    CFTypeID typeID() const override;

private:
    static NSObject* decode(NSCoder* decoder);

    bool positiveSizesOnly_ = false;
    bool forceIntegerSizes_ = false;
};

class KQDrawingDurationFormatter : public NSObject {
public:
    // The empty text for an unlimited duration, otherwise the number in the user's locale, with at
    // most three decimals (the caller releases it).
    CFStringRef copyStringForDuration(double seconds) const;
    // An empty or null text, and a number of 0 or less, give the unlimited duration; false, with
    // the error text when asked for, for a text that is no number.
    bool getObjectValue_forString_errorDescription(double* seconds, CFStringRef string, CFStringRef* error) const;

    CFTypeID typeID() const override;
};

class KQAlphaColorWell : public NSColorWell {
public:
    using NSColorWell::NSColorWell;
    // The colour panel shows its opacity control, then the well becomes active.
    void activate(bool exclusive) override;
    // The well stops being active, then the colour panel hides its opacity control.
    void deactivate() override;
};
