#include "ui/controls/time_picker.h"

#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr SInt32 kMinutesStart = 5;
constexpr SInt32 kSecondsStart = 8;
constexpr SInt32 kFractionStart = 11;
constexpr double kTimeLimit = 36000000;   // the first value past the largest
constexpr CGFloat kPickerHeight = 20;
constexpr CGFloat kStepperSpace = 25;
constexpr char kStringValueKey[] = "stringValue";
int kFieldContext;   // the picker's observation of its field

// Reads "hours:minutes:seconds" as NSScanner does with blanks skipped before each item.
class TimeScanner {
public:
    explicit TimeScanner(std::string text) : text_(std::move(text)) {}

    bool scanInt(long long& out)
    {
        skipBlanks();
        size_t at = at_;
        const bool negative = at < text_.size() && text_[at] == '-';
        if (at < text_.size() && (text_[at] == '-' || text_[at] == '+'))
            ++at;
        if (at >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at])))
            return false;
        long long value = 0;
        for (; at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at])); ++at)
            value = std::min<long long>(value * 10 + (text_[at] - '0'), INT_MAX);
        at_ = at;
        out = negative ? -value : value;
        return true;
    }

    bool scanColon()
    {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != ':')
            return false;
        ++at_;
        return true;
    }

    bool scanFloat(float& out)
    {
        skipBlanks();
        size_t end = at_;
        if (end < text_.size() && (text_[end] == '-' || text_[end] == '+'))
            ++end;
        const size_t digitsStart = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        size_t digits = end - digitsStart;
        if (end < text_.size() && text_[end] == '.') {
            const size_t fractionStart = ++end;
            while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))
                ++end;
            digits += end - fractionStart;
        }
        if (digits == 0)
            return false;
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '-' || text_[exponent] == '+'))
                ++exponent;
            if (exponent < text_.size() && std::isdigit(static_cast<unsigned char>(text_[exponent]))) {
                while (exponent < text_.size() && std::isdigit(static_cast<unsigned char>(text_[exponent])))
                    ++exponent;
                end = exponent;
            }
        }
        out = std::strtof(text_.substr(at_, end - at_).c_str(), nullptr);
        at_ = end;
        return true;
    }

    bool isAtEnd()
    {
        skipBlanks();
        return at_ >= text_.size();
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    std::string text_;
    size_t at_ = 0;
};

std::string translated(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(text.get(), nullptr));
}

std::u16string utf16(CFStringRef text)
{
    std::u16string out(static_cast<size_t>(CFStringGetLength(text)), u'\0');
    if (!out.empty())
        CFStringGetCharacters(text, CFRangeMake(0, CFStringGetLength(text)), reinterpret_cast<UniChar*>(out.data()));
    return out;
}

CFRef<CFStringRef> cfString(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

// The sub-field that a location falls in: its start and length.
CFRange subfieldAt(CFIndex location)
{
    if (location < kMinutesStart)
        return CFRangeMake(0, 4);
    if (location < kSecondsStart)
        return CFRangeMake(kMinutesStart, 2);
    if (location < kFractionStart)
        return CFRangeMake(kSecondsStart, 2);
    return CFRangeMake(kFractionStart, 2);
}

} // namespace

std::string Time_Formatter_WX::stringForSeconds(double seconds) const
{
    const long whole = static_cast<long>(std::trunc(seconds));
    const long hours = whole / 3600;
    const long minutes = (whole / 60) % 60;
    char text[64];
    if (decimalPlaces_ == 0) {
        std::snprintf(text, sizeof text, "%4ld:%02ld:%02ld", hours, minutes, whole % 60);
    } else {
        const int places = static_cast<int>(std::min<UInt32>(decimalPlaces_, 9));
        std::snprintf(text, sizeof text, "%4ld:%02ld:%0*.*f", hours, minutes, places + 3, places, std::fmod(seconds, 60.0));
    }
    return text;
}

CFRef<CFStringRef> Time_Formatter_WX::stringForObjectValue(CFTypeRef value) const
{
    double seconds = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID()
        || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &seconds))
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stringForSeconds(seconds)));
}

bool Time_Formatter_WX::getObjectValue_forString_errorDescription(double* seconds, CFStringRef text, std::string* error) const
{
    const auto fail = [&](const char* reason) {
        if (error)
            *error = translated(reason);
        if (field_)
            field_->setFailed(true);
        NSBeep();
        return false;
    };
    TimeScanner scanner(CFStringToUTF8(text));
    long long hours = 0;
    long long minutes = 0;
    float secs = 0;
    if (!scanner.scanInt(hours))
        return fail("Couldn\u2019t convert hours to timer");
    if (hours < 0)
        return fail("Invalid hours value");
    if (!scanner.scanColon())
        return fail("Missing :");
    if (!scanner.scanInt(minutes))
        return fail("Couldn\u2019t convert minutes to timer");
    if (minutes < 0 || minutes > 60)
        return fail("Invalid minutes value");
    if (!scanner.scanColon())
        return fail("Missing :");
    if (!scanner.scanFloat(secs) || !scanner.isAtEnd())
        return fail("Couldn\u2019t convert seconds to timer");
    if (!(secs >= 0 && secs <= 60))
        return fail("Invalid seconds value");
    if (seconds)
        *seconds = static_cast<double>(secs) + static_cast<double>(minutes) * 60 + static_cast<double>(hours) * 3600;
    if (field_)
        field_->setFailed(false);
    return true;
}

Time_Field_WX::Time_Field_WX(NSRect frame) : NSTextField(frame)
{
    formatter_.setField(this);
    showValue(0);
}

const NSKeyValueKeys& Time_Field_WX::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys().add(kStringValueKey, [](const NSObject& object) {
        return CFRef<CFTypeRef>::retain(static_cast<const Time_Field_WX&>(object).stringValue());
    });
    return keys;
}

double Time_Field_WX::increment() const
{
    if (position_ < kMinutesStart)
        return 3600;
    if (position_ < kSecondsStart)
        return 60;
    if (position_ < kFractionStart)
        return 1;
    return 0.01;
}

void Time_Field_WX::showValue(double seconds)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(formatter_.stringForSeconds(seconds)));
    NSKeyValueChangeScope change(this, CFSTR("stringValue"));
    shownSeconds_ = seconds;
    setFormattedValue_(text.get(), seconds);
}

void Time_Field_WX::setTimeValue(double seconds)
{
    showValue(seconds);
}

bool Time_Field_WX::setTimeText(CFStringRef text)
{
    double seconds = 0;
    if (!formatter_.getObjectValue_forString_errorDescription(&seconds, text, nullptr))
        return false;
    showValue(seconds);
    return true;
}

void Time_Field_WX::textDidChange()
{
    const auto typed = CFRef<CFStringRef>::retain(stringValue());
    if (!setTimeText(typed.get()))
        showValue(shownSeconds_);
}

bool Time_Field_WX::selectSubfield(SInt32 start)
{
    if (start >= CFStringGetLength(stringValue()))
        return false;
    const CFRange subfield = subfieldAt(start);
    position_ = static_cast<SInt32>(subfield.location);
    setSelectedRange(subfield);
    return true;
}

CFRange Time_Field_WX::textView_willChangeSelectionFromCharacterRange_toCharacterRange(CFRange, CFRange newRange)
{
    const CFIndex length = CFStringGetLength(stringValue());
    const CFRange subfield = newRange.length >= length ? CFRangeMake(kSecondsStart, 2) : subfieldAt(newRange.location);
    position_ = static_cast<SInt32>(subfield.location);
    return subfield;
}

bool Time_Field_WX::textView_doCommandBySelector(CFStringRef selector)
{
    const std::string command = CFStringToUTF8(selector);
    const CFIndex location = selectedRange().location;
    if (command == "moveRight:" || command == "insertTab:") {
        if (location < kFractionStart)
            selectSubfield(static_cast<SInt32>(subfieldAt(location).location + (location < kMinutesStart ? 5 : 3)));
    } else if (command == "moveLeft:") {
        if (location >= kMinutesStart)
            selectSubfield(location >= kFractionStart ? kSecondsStart : location >= kSecondsStart ? kMinutesStart : 0);
    } else if (command == "moveUp:" || command == "moveDown:") {
        const double stepped = command == "moveUp:" ? doubleValue() + increment() : std::max(0.0, doubleValue() - increment());
        showValue(stepped >= kTimeLimit ? kTimePickerMaximum : stepped);
        selectSubfield(position_);
    } else {
        return false;
    }
    count_ = 0;
    return true;
}

bool Time_Field_WX::textView_shouldChangeTextInRange_replacementString(CFRange range, CFStringRef replacement)
{
    std::u16string text = utf16(stringValue());
    const std::u16string typed = utf16(replacement);
    const size_t start = std::min<size_t>(static_cast<size_t>(std::max<CFIndex>(range.location, 0)), text.size());
    const size_t length = std::min<size_t>(static_cast<size_t>(std::max<CFIndex>(range.length, 0)), text.size() - start);
    const SInt32 place = static_cast<SInt32>(start);
    if (typed.size() >= length) {
        position_ = place;
        count_ = 0;
        text.replace(start, length, typed);
        setTimeText(cfString(text).get());
    } else {
        const SInt32 limit = place < kMinutesStart ? 4 : 2;
        if (place != position_)
            count_ = 0;
        std::u16string prefix = u"0";
        if (failed_)
            count_ = 0;
        else if (count_ > 0)
            prefix = text.substr(std::min(start + 1, text.size()), length - 1);
        position_ = place;
        text.replace(start, length, prefix + typed);
        setTimeText(cfString(text).get());
        if (failed_)
            count_ = 0;
        else if (++count_ >= limit)
            count_ = 0;
    }
    selectSubfield(static_cast<SInt32>(subfieldAt(position_).location));
    return false;
}

void Time_Stepper_WX::mouseDown(const NSEvent* event)
{
    if (auto* picker = dynamic_cast<Time_Picker_WX*>(superview()))
        setIncrement(picker->increment());
    NSStepper::mouseDown(event);
}

Time_Picker_WX::Time_Picker_WX(NSRect frame) : NSView(NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width, kPickerHeight))
{
    const CGFloat width = frame.size.width;
    field_ = new Time_Field_WX(NSMakeRect(0, 0, width - kStepperSpace, kPickerHeight));
    field_->setFontSize(11);
    stepper_ = new Time_Stepper_WX(NSMakeRect(width - 20, -2, 15, 22));
    stepper_->setMinValue(0);
    stepper_->setMaxValue(kTimePickerMaximum);
    stepper_->setDoubleValue(0);
    stepper_->setValueWraps(false);
    stepper_->setTarget(this);
    stepper_->setAction(CFSTR("stepperDidChange:"));
    addObserver_forKeyPath_options_context(field_, this, CFSTR("stringValue"), NSKeyValueObservingOptionNew, &kFieldContext);
    addSubview(field_);
    addSubview(stepper_);
    field_->release();
    stepper_->release();
}

Time_Picker_WX::~Time_Picker_WX()
{
    removeObserver_forKeyPath_context(field_, this, CFSTR("stringValue"), &kFieldContext);
}

const NSKeyValueKeys& Time_Picker_WX::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys().property("timer_value", &Time_Picker_WX::timer_value);
    return keys;
}

void Time_Picker_WX::setTimerValue(double seconds)
{
    NSKeyValueChangeScope change(this, CFSTR("timer_value"));
    timerValue_ = seconds;
}

void Time_Picker_WX::initialTime(double seconds)
{
    if (!(seconds > 0))
        return;
    setTimerValue(seconds);
    field_->setTimeValue(seconds);
    stepper_->setDoubleValue(seconds);
}

double Time_Picker_WX::increment() const
{
    return field_->increment();
}

void Time_Picker_WX::stepperDidChange(NSObject*)
{
    setTimerValue(stepper_->doubleValue());
    field_->setTimeValue(stepper_->doubleValue());
}

bool Time_Picker_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("stepperDidChange:"))) {
        stepperDidChange(sender);
        return true;
    }
    return NSView::tryToPerform_with(action, sender);
}

void Time_Picker_WX::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void* context)
{
    if (context != &kFieldContext)
        return;
    setTimerValue(field_->doubleValue());
    stepper_->setDoubleValue(field_->doubleValue());
}
