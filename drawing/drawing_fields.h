// The texts of the drawing's size and length fields. A size is typed as a width, anything that is
// no digit, and a height ("640 x 480", "640x480", "640, 480", "640 by 480"); a sign is part of
// the width but is skipped before the height. A duration is a decimal number of seconds in the
// user's locale; an empty entry, zero or less means an unlimited drawing, which shows as the empty
// text (so that the field shows its placeholder). A colour well of the drawing's panels offers
// opacity in the colour panel while it is active. Main thread only.
#pragma once

#include "drawing/kq_drawing.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"

#include <functional>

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

// The duration field of the drawing window's toolbar: a centred text field that shows the
// duration through a duration formatter, with the placeholder "Unlimited" while empty. An entry the
// formatter takes becomes the duration and is passed on to what the item is bound to; one it
// refuses beeps and shows the duration again.
class KQDrawingWindowDurationToolbarItem : public NSToolbarItem {
public:
    explicit KQDrawingWindowDurationToolbarItem(CFStringRef identifier);
    ~KQDrawingWindowDurationToolbarItem() override;

    double duration() const { return duration_; }
    // Stores and shows the duration.
    void setDuration(double seconds);
    // The value the field shows and edits: setting it sets the duration and passes it on.
    double internalDuration() const { return duration_; }
    void setInternalDuration(double seconds);
    // What an entry passes the new duration on to; nothing when unset.
    void setDurationBinding(std::function<void(double)> propagate) { propagate_ = std::move(propagate); }
    NSTextField* textField() const { return textField_.get(); }

    CFTypeID typeID() const override;

private:
    class Field;
    // The field's text was entered.
    void takeEntry();

    double duration_ = KQDrawingDurationUnlimited;
    CFRef<NSTextField*> textField_;
    CFRef<KQDrawingDurationFormatter*> formatter_;
    std::function<void(double)> propagate_;
};

class KQAlphaColorWell : public NSColorWell {
public:
    using NSColorWell::NSColorWell;
    // The colour panel shows its opacity control, then the well becomes active.
    void activate(bool exclusive) override;
    // The well stops being active, then the colour panel hides its opacity control.
    void deactivate() override;
};
