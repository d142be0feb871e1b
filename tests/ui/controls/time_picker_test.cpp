// The time picker: formatting and reading of "hours:minutes:seconds", the field's sub-field
// selection, arrow keys and digits typed from the right, and the picker's value following the
// field and the stepper.
#include "ui/controls/time_picker.h"

#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::cfText;

namespace {

std::string text(CFStringRef value) { return CFStringToUTF8(value); }

TEST(TimeFormatter, FormatsTruncatedSecondsWithPaddedHours)
{
    const struct {
        double seconds;
        UInt32 places;
        const char* shown;
    } cases[] = {
        {3723.7, 0, "   1:02:03"},
        {0, 0, "   0:00:00"},
        {3723.25, 2, "   1:02:03.25"},
        {59.5, 1, "   0:00:59.5"},
        {36000000, 0, "10000:00:00"},
    };
    for (const auto& c : cases) {
        Time_Formatter_WX formatter;
        formatter.setDecimalPlaces(c.places);
        EXPECT_EQ(formatter.stringForSeconds(c.seconds), c.shown) << c.seconds;
    }
    Time_Formatter_WX formatter;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &cases[0].seconds));
    EXPECT_EQ(text(formatter.stringForObjectValue(number.get()).get()), "   1:02:03");
    EXPECT_EQ(formatter.stringForObjectValue(CFSTR("1:02:03")).get(), nullptr);
}

TEST(TimeFormatter, ReadsHoursMinutesSecondsOrSaysWhyNot)
{
    const struct {
        const char* typed;
        double seconds;       // when read
        const char* reason;   // when refused
    } cases[] = {
        {"1:2:3", 3723, nullptr},
        {" 1 : 2 :  3 ", 3723, nullptr},
        {"0:60:60", 3660, nullptr},
        {"0:00:01.5", 1.5, nullptr},
        {"10000:00:00", 36000000, nullptr},
        {"0:61:00", 0, "Invalid minutes value"},
        {"0:00:60.5", 0, "Invalid seconds value"},
        {"0:-5:00", 0, "Invalid minutes value"},
        {"-1:00:00", 0, "Invalid hours value"},
        {"1:00", 0, "Missing :"},
        {"1:00:05x", 0, "Couldn\u2019t convert seconds to timer"},
        {"x", 0, "Couldn\u2019t convert hours to timer"},
        {"1:x:00", 0, "Couldn\u2019t convert minutes to timer"},
    };
    Time_Field_WX field(NSMakeRect(0, 0, 100, 20));
    for (const auto& c : cases) {
        double seconds = -1;
        std::string reason;
        const bool read = field.formatter().getObjectValue_forString_errorDescription(&seconds, cfText(c.typed).get(), &reason);
        EXPECT_EQ(read, c.reason == nullptr) << c.typed;
        EXPECT_EQ(field.failed(), !read) << c.typed;
        if (c.reason)
            EXPECT_EQ(reason, c.reason) << c.typed;
        else
            EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.typed;
    }
}

TEST(TimeField, SnapsTheSelectionToWholeSubfields)
{
    const struct {
        CFRange proposed;
        CFRange selected;
        double increment;
    } cases[] = {
        {{0, 10}, {8, 2}, 1},      // select all, first focus
        {{2, 0}, {0, 4}, 3600},    // a click in the hours
        {{6, 0}, {5, 2}, 60},      // in the minutes
        {{7, 1}, {5, 2}, 60},
        {{9, 0}, {8, 2}, 1},
        {{12, 0}, {11, 2}, 0.01},  // the hundredths
    };
    Time_Field_WX field(NSMakeRect(0, 0, 100, 20));
    EXPECT_EQ(field.increment(), 3600);   // never edited
    for (const auto& c : cases) {
        const CFRange chosen = field.textView_willChangeSelectionFromCharacterRange_toCharacterRange({0, 0}, c.proposed);
        EXPECT_EQ(chosen.location, c.selected.location) << c.proposed.location;
        EXPECT_EQ(chosen.length, c.selected.length) << c.proposed.location;
        EXPECT_EQ(field.increment(), c.increment) << c.proposed.location;
    }
}

TEST(TimeField, ArrowKeysAndTabMoveBetweenSubfieldsAndStepTheValue)
{
    Time_Field_WX field(NSMakeRect(0, 0, 100, 20));
    field.setTimeValue(3723);
    field.setSelectedRange(CFRangeMake(0, 4));
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("insertTab:")));
    EXPECT_EQ(field.selectedRange().location, 5);
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveRight:")));
    EXPECT_EQ(field.selectedRange().location, 8);
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveRight:")));   // no hundredths shown
    EXPECT_EQ(field.selectedRange().location, 8);
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveLeft:")));
    EXPECT_EQ(field.selectedRange().location, 5);
    EXPECT_EQ(field.increment(), 60);
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveUp:")));
    EXPECT_EQ(field.doubleValue(), 3783);
    EXPECT_EQ(field.selectedRange().location, 5);
    EXPECT_FALSE(field.textView_doCommandBySelector(CFSTR("deleteBackward:")));

    field.setTimeValue(30);
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveDown:")));   // minutes selected
    EXPECT_EQ(field.doubleValue(), 0);

    field.setTimeValue(35999999);
    field.setSelectedRange(CFRangeMake(8, 2));
    field.textView_willChangeSelectionFromCharacterRange_toCharacterRange({0, 0}, {8, 2});
    EXPECT_TRUE(field.textView_doCommandBySelector(CFSTR("moveUp:")));
    EXPECT_DOUBLE_EQ(field.doubleValue(), kTimePickerMaximum);
}

TEST(TimeField, DigitsEnterTheSelectedSubfieldFromTheRight)
{
    Time_Field_WX field(NSMakeRect(0, 0, 100, 20));
    field.setTimeValue(3723);   // 1:02:03
    const auto type = [&](CFRange range, const char* digit) {
        EXPECT_FALSE(field.textView_shouldChangeTextInRange_replacementString(range, cfText(digit).get()));
    };
    type({5, 2}, "3");
    EXPECT_EQ(text(field.stringValue()), "   1:03:03");
    type({5, 2}, "7");
    EXPECT_EQ(text(field.stringValue()), "   1:37:03");
    EXPECT_EQ(field.count(), 0);   // two digits fill the minutes
    EXPECT_EQ(field.selectedRange().location, 5);

    type({0, 4}, "1");
    type({0, 4}, "2");
    EXPECT_EQ(text(field.stringValue()), "  12:37:03");
    EXPECT_EQ(field.count(), 2);

    type({5, 2}, "");   // a deletion over the minutes leaves 0
    EXPECT_EQ(text(field.stringValue()), "  12:00:03");

    type({5, 2}, "9");   // the second digit after the deletion
    EXPECT_EQ(text(field.stringValue()), "  12:09:03");
    type({5, 2}, "7");
    type({5, 2}, "9");   // 79 minutes cannot be read: the value stays and the next digit starts afresh
    EXPECT_TRUE(field.failed());
    EXPECT_EQ(text(field.stringValue()), "  12:07:03");
    type({5, 2}, "4");
    EXPECT_FALSE(field.failed());
    EXPECT_EQ(text(field.stringValue()), "  12:04:03");

    type({2, 0}, "1");   // typed at an insertion point: taken as it stands
    EXPECT_EQ(text(field.stringValue()), " 112:04:03");
    EXPECT_EQ(field.doubleValue(), 112 * 3600 + 4 * 60 + 3);
}

TEST(TimePicker, FollowsTheFieldAndTheStepper)
{
    auto* picker = new Time_Picker_WX(NSMakeRect(10, 10, 120, 50));
    EXPECT_EQ(picker->frame().size.height, 20);
    EXPECT_EQ(picker->timer_value(), 0);
    picker->initialTime(0);
    picker->initialTime(-5);
    EXPECT_EQ(picker->timer_value(), 0);

    picker->initialTime(90);
    EXPECT_EQ(picker->timer_value(), 90);
    EXPECT_EQ(text(picker->text_field()->stringValue()), "   0:01:30");
    EXPECT_EQ(picker->stepper()->doubleValue(), 90);

    // A click on the stepper's upper arrow before any edit steps by an hour.
    const NSPoint upper = picker->stepper()->convertPoint_toView(NSMakePoint(7, 17), nullptr);
    NSEvent* click = NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventTypeLeftMouseDown, upper, 0, 0, 0, nullptr, 0, 1, 1);
    picker->stepper()->mouseDown(click);
    EXPECT_EQ(picker->timer_value(), 3690);
    EXPECT_EQ(text(picker->text_field()->stringValue()), "   1:01:30");

    picker->text_field()->textView_willChangeSelectionFromCharacterRange_toCharacterRange({0, 0}, {6, 0});
    EXPECT_EQ(picker->increment(), 60);
    picker->text_field()->textView_shouldChangeTextInRange_replacementString({5, 2}, CFSTR("5"));
    EXPECT_EQ(picker->timer_value(), 3600 + 5 * 60 + 30);
    EXPECT_EQ(picker->stepper()->doubleValue(), picker->timer_value());
    picker->release();
}

TEST(TimePicker, KeysTypedInTheShownFieldEditItsSubfields)
{
    constexpr UInt16 kKey4 = 0x15, kKey5 = 0x17, kKeyTab = 0x30, kKeyLeft = 0x7B, kKeyUp = 0x7E;
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 300, 80), NSWindowStyleMaskTitled);
    struct Closing {
        NSWindow* window;
        ~Closing() { window->close(); }
    } closing{window};
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 300, 80)));
    NSWindow_setContentView(window, content.get());
    const auto picker = CFRef<Time_Picker_WX*>::adopt(new Time_Picker_WX(NSMakeRect(20, 30, 160, 20)));
    content->addSubview(picker.get());
    picker->initialTime(3723);
    window->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.05);

    Time_Field_WX* field = picker->text_field();
    field->selectText(nullptr);   // the first focus selects the seconds
    testsupport::runUntil([] { return false; }, 0.05);
    EXPECT_EQ(field->selectedRange().location, 8);
    for (UInt16 key : {kKey4, kKey5})
        ASSERT_TRUE(platform::injectKeyStroke(key, 0));
    EXPECT_EQ(text(field->stringValue()), "   1:02:45");
    ASSERT_TRUE(platform::injectKeyStroke(kKeyTab, 0));   // stays in the field
    EXPECT_EQ(window->firstResponder(), field);
    ASSERT_TRUE(platform::injectKeyStroke(kKeyLeft, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kKeyUp, 0));
    EXPECT_EQ(text(field->stringValue()), "   1:03:45");
    EXPECT_EQ(field->selectedRange().location, 5);
    EXPECT_EQ(picker->timer_value(), 3825);
}

} // namespace
