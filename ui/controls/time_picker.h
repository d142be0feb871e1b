// The time picker: a duration in hours, minutes and seconds, typed sub-field by sub-field into a
// text field that always shows "hhhh:mm:ss" (hours right-aligned in four places; with decimal
// places the seconds carry a fraction), and stepped by a stepper whose step follows the sub-field
// being edited (3600, 60, 1 or 0.01 s). Values run from 0 to 35,999,999.99 s. The picker's value,
// timer_value, follows every change of the field and of the stepper. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/controls/stepper.h"

#include <atomic>
#include <string>

class Time_Field_WX;

inline constexpr double kTimePickerMaximum = 35999999.99;

// Turns seconds into the field's text and back.
class Time_Formatter_WX {
public:
    // The field whose failed flag each parse sets or clears; not owned.
    void setField(Time_Field_WX* field) { field_ = field; }
    UInt32 decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(UInt32 places) { decimalPlaces_ = places; }

    // "%4ld:%02ld:%02ld" of the seconds truncated to whole seconds; with decimal places the
    // seconds keep their fraction.
    std::string stringForSeconds(double seconds) const;
    // The text of a number; null for anything that is not a number.
    CFRef<CFStringRef> stringForObjectValue(CFTypeRef value) const;
    // True with the seconds of "hours:minutes:seconds" (blanks allowed before each item), or false
    // with the translated reason, the field's failed flag set and a beep.
    bool getObjectValue_forString_errorDescription(double* seconds, CFStringRef text, std::string* error) const;

private:
    Time_Field_WX* field_ = nullptr;
    UInt32 decimalPlaces_ = 0;
};

// The field: its own field editor's delegate, it snaps the selection to whole sub-fields, takes
// the arrow keys and Tab, and enters typed digits from the right of the selected sub-field.
// Observers of its "stringValue" key hear of every value it takes.
class Time_Field_WX : public NSTextField, public NSKeyValueCoding {
public:
    explicit Time_Field_WX(NSRect frame);
    const NSKeyValueKeys& keyValueKeys() const override;

    bool failed() const { return failed_; }
    void setFailed(bool failed) { failed_ = failed; }
    // Where the sub-field being edited begins: 0 hours, 5 minutes, 8 seconds, 11 hundredths.
    SInt32 position() const { return position_; }
    // Digits typed into that sub-field since it was entered.
    SInt32 count() const { return count_; }
    // The step of that sub-field in seconds.
    double increment() const;
    Time_Formatter_WX& formatter() { return formatter_; }

    // Shows the seconds in the field's format.
    void setTimeValue(double seconds);
    // Takes the text when the formatter reads it (showing it again in the field's format); false,
    // leaving the value, when it does not.
    bool setTimeText(CFStringRef text);

    CFRange textView_willChangeSelectionFromCharacterRange_toCharacterRange(CFRange oldRange, CFRange newRange) override;
    bool textView_doCommandBySelector(CFStringRef selector) override;
    bool textView_shouldChangeTextInRange_replacementString(CFRange range, CFStringRef replacement) override;
    // An edit that reached the text without the delegate: read again, or undone when unreadable.
    void textDidChange() override;

private:
    void showValue(double seconds);
    // Selects the sub-field that begins at the position, when the text reaches it.
    bool selectSubfield(SInt32 start);

    Time_Formatter_WX formatter_;
    bool failed_ = false;
    SInt32 position_ = 0;
    SInt32 count_ = 0;
    double shownSeconds_ = 0;
};

class Time_Stepper_WX : public NSStepper {
public:
    using NSStepper::NSStepper;
    // Takes the picker's increment before stepping.
    void mouseDown(const NSEvent* event) override;
};

// Observers of its "timer_value" key hear of every change of the value.
class Time_Picker_WX : public NSView, public NSKeyValueCoding, private NSKeyValueObserver {
public:
    // The height of the frame becomes 20.
    explicit Time_Picker_WX(NSRect frame);
    ~Time_Picker_WX() override;
    const NSKeyValueKeys& keyValueKeys() const override;

    // A value above 0 becomes the picker's, the field's and the stepper's; others are ignored.
    void initialTime(double seconds);
    double timer_value() const { return timerValue_.load(); }
    // The field's step.
    double increment() const;
    // The stepper's action: its value becomes the picker's and the field's.
    void stepperDidChange(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    Time_Field_WX* text_field() const { return field_; }
    Time_Stepper_WX* stepper() const { return stepper_; }

private:
    void setTimerValue(double seconds);
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

    Time_Field_WX* field_ = nullptr;       // held as a subview
    Time_Stepper_WX* stepper_ = nullptr;   // held as a subview
    std::atomic<double> timerValue_{0};
};
