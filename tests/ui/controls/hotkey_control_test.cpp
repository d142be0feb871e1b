// The hotkey control: a click records the next key press (scripted through the event pump), shows
// its symbol text and pushes it through the binding; Escape and a click cancel, delete clears, a
// refusing validator beeps and shows its reason; the drawn field holds the label.
#include "ui/controls/hotkey_control.h"

#include "core/cocoa_extensions.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Hands out scripted input events, one per take; with none left, a mouse press ends the wait.
class ScriptedInput : public platform::EventPump {
public:
    // Scripted events come after the current event, which an earlier test may have left behind.
    ScriptedInput() : time_(timeOfCurrentEvent()) { platform::setEventPump(this); }
    ~ScriptedInput() override { platform::setEventPump(nullptr); }

    void key(UInt16 code, UniChar character, NSEventModifierFlags flags, unsigned long type = NSEventTypeKeyDown)
    {
        OpaqueEventRef event;
        event.eventClass = kEventClassKeyboard;
        event.cocoaType = type;
        event.eventKind = type == NSEventTypeKeyDown ? kEventRawKeyDown
                          : type == NSEventTypeKeyUp ? kEventRawKeyUp
                                                     : kEventRawKeyModifiersChanged;
        event.keyCode = code;
        event.character = character;
        event.modifierFlags = flags;
        event.time = ++time_;
        queue_.push_back(event);
    }
    void click()
    {
        OpaqueEventRef event;
        event.eventClass = kEventClassMouse;
        event.eventKind = kEventMouseDown;
        event.cocoaType = NSEventTypeLeftMouseDown;
        event.mouseButton = kPrimaryButtonNumber;
        event.time = ++time_;
        queue_.push_back(event);
    }
    bool drained() const { return queue_.empty(); }

    bool takeInputEvent(double) override
    {
        if (queue_.empty()) {
            ADD_FAILURE() << "recording waited for more input than was scripted";
            click();
        }
        platform::recordInputEvent(queue_.front());
        queue_.pop_front();
        return true;
    }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}

private:
    static double timeOfCurrentEvent()
    {
        EventRef current = GetCurrentEvent();
        return current ? current->time : 0;
    }

    std::deque<OpaqueEventRef> queue_;
    double time_;
};

// The object bound to the control ("selection.hotkey" reaches itself): keeps the values pushed to it.
class BoundModel : public NSObject, public NSKeyValueCoding {
public:
    CFTypeID typeID() const override { return 0x4D4F444C; }   // 'MODL'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys()
                                               .add("selection", [](const NSObject& o) { return CFRef<CFTypeRef>::retain(&o); })
                                               .property("hotkey", &BoundModel::value, &BoundModel::setValue);
        return keys;
    }
    CFTypeRef value() const { return value_.get(); }
    void setValue(CFTypeRef value)
    {
        ++pushes;
        value_ = CFRef<CFTypeRef>::retain(value);
    }
    int pushes = 0;

private:
    CFRef<CFTypeRef> value_;
};

class RefusingValidator : public HotkeyValidator_XB {
public:
    CFTypeID typeID() const override { return 0x56414C44; }   // 'VALD'
    bool f_validateHotkey_forControl_invalidReason(Hotkey_XB*, HotkeyControl_XB*, NSError** reason) override
    {
        *reason = kq_errorWithDescription(CFSTR("The hotkey is taken by another button."));
        return false;
    }
};

constexpr NSEventModifierFlags kOptionCommand = NSEventModifierFlagOption | NSEventModifierFlagCommand;

std::string shownText(CFStringRef text) { return text ? CFStringToUTF8(text) : "(null)"; }

// Grey level (0 to 255) of a content pixel of the window.
int greyAt(NSWindow* window, SInt16 h, SInt16 v)
{
    SetPortWindowPort(window->windowRef_());
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    SetPort(nullptr);
    return colour.red >> 8;
}

std::string displayed(const NSObject* value)
{
    auto* hotkey = dynamic_cast<const Hotkey_XB*>(value);
    return hotkey ? shownText(hotkey->f_displayStringWithStyle(kHotkeyStringStyleSymbols)) : "(none)";
}

class HotkeyControl : public FakeWindows {
protected:
    HotkeyControl()
    {
        window_ = new NSWindow(NSMakeRect(0, 0, 160, 22), NSWindowStyleMaskBorderless);
        auto* content = new NSView(NSMakeRect(0, 0, 160, 22));
        NSWindow_setContentView(window_, content);
        content->release();
        control_ = new HotkeyControl_XB(NSMakeRect(0, 0, 160, 22));
        content->addSubview(control_);
        control_->release();
        bind_toObject_withKeyPath_options(control_, CFSTR("p_hotkey"), &model_, CFSTR("selection.hotkey"), nullptr);
        testsupport::scriptedPrompts().reset();
    }

    // Scripts the key, then clicks the control to record it.
    void clickAndPress(UInt16 code, UniChar character, NSEventModifierFlags flags)
    {
        input_.key(code, character, flags);
        control_->mouseDown(nullptr);
        EXPECT_TRUE(input_.drained());
    }

    ScriptedInput input_;
    BoundModel model_;
    NSWindow* window_;
    HotkeyControl_XB* control_;
};

TEST_F(HotkeyControl, ClickRecordsTheNextKeyPress)
{
    EXPECT_EQ(shownText(control_->cell()->labelString()), "No Hotkey");
    input_.key(40, 'k', kOptionCommand, NSEventTypeKeyUp);   // releases and modifier changes go by
    input_.key(58, 0, NSEventModifierFlagOption, NSEventTypeFlagsChanged);
    clickAndPress(40, 'k', kOptionCommand);

    EXPECT_EQ(displayed(control_->p_hotkey()), "\u2325\u2318K");
    EXPECT_EQ(shownText(control_->cell()->labelString()), "\u2325\u2318K");
    EXPECT_EQ(NSWindow_firstResponder(window_), control_);
    EXPECT_FALSE(control_->cell()->isRecording());
    ASSERT_EQ(model_.pushes, 1);
    EXPECT_EQ(shownText(infoForBinding(control_, CFSTR("p_hotkey"))->keyPath), "selection.hotkey");
    EXPECT_EQ(model_.value(), control_->p_hotkey());

    // Focused: space records (Escape cancels, the value stays); delete clears.
    input_.key(53, 27, NSEventModifierFlagShift);
    EXPECT_FALSE(control_->cell()->f_keyPressed(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR(" "), CFSTR(" "), false, 49)));
    EXPECT_EQ(displayed(control_->p_hotkey()), "\u2325\u2318K");
    input_.key(122, 0, NSEventModifierFlagCommand);
    EXPECT_TRUE(control_->cell()->f_keyPressed(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR(" "), CFSTR(" "), false, 49)));
    EXPECT_EQ(displayed(control_->p_hotkey()), "\u2318 F1");
    control_->keyDown(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("\x7f"), CFSTR("\x7f"), false, 51));
    EXPECT_EQ(control_->p_hotkey(), nullptr);
    EXPECT_EQ(model_.value(), nullptr);
    EXPECT_EQ(model_.pushes, 3);

    // A click while recording ends it without a key.
    input_.click();
    control_->mouseDown(nullptr);
    EXPECT_EQ(control_->p_hotkey(), nullptr);
    EXPECT_EQ(model_.pushes, 3);
}

TEST_F(HotkeyControl, RefusedHotkeyKeepsTheValueAndShowsTheReason)
{
    clickAndPress(0, 'a', NSEventModifierFlagCommand);
    auto validator = CFRef<RefusingValidator*>::adopt(new RefusingValidator);
    control_->setP_validator(validator);
    clickAndPress(1, 's', NSEventModifierFlagCommand);
    EXPECT_EQ(displayed(control_->p_hotkey()), "\u2318A");
    const auto& alerts = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].alert.messageText, "The hotkey is taken by another button.");

    control_->setP_hotkey(NSMultipleValuesMarker());
    EXPECT_EQ(shownText(control_->cell()->labelString()), "Multiple Values");
    EXPECT_EQ(control_->defaultPlaceholderForMarker_withBinding(NSMultipleValuesMarker(), CFSTR("p_hotkey")),
              NSMultipleValuesMarker());
    EXPECT_EQ(control_->defaultPlaceholderForMarker_withBinding(NSMultipleValuesMarker(), CFSTR("value")), nullptr);
    control_->setP_hotkey(&model_);   // a foreign value is refused
    EXPECT_EQ(control_->p_hotkey(), NSMultipleValuesMarker());
}

TEST_F(HotkeyControl, DrawsTheSymbolTextInAWhiteField)
{
    clickAndPress(40, 'k', kOptionCommand);
    NSWindow_makeFirstResponder(window_, nullptr);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window_));
    control_->cell()->drawWithFrame_inView(control_->frame(), control_);
    NSGraphicsContext::restoreGraphicsState();

    const auto grey = [&](SInt16 h, SInt16 v) { return greyAt(window_, h, v); };
    EXPECT_NEAR(grey(0, 11), 142, 1);     // the border
    EXPECT_EQ(grey(5, 11), 255);          // the field, left of the label
    int dark = 0;                          // the label, centred
    for (SInt16 h = 60; h < 100; ++h)
        for (SInt16 v = 3; v < 19; ++v)
            dark += grey(h, v) < 100;
    EXPECT_GT(dark, 10);
    for (SInt16 v = 3; v < 19; ++v)
        EXPECT_GT(grey(20, v), 200) << v;  // nothing far left of it
}

}  // namespace
