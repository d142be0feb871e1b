#include "core/input_state.h"

#include "app/application_events.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    SInt32 code;
    std::string name;
};

struct KeyCase {
    Boolean (*held)();
    UInt16 code;
};

// No key held, no event being handled, nothing taken into account yet.
class InputState : public testing::Test {
protected:
    InputState() { reset(); }
    ~InputState() override { reset(); }

    static void reset()
    {
        platform::releaseAllInput();
        g_EventRef = nullptr;
        gEvRef_MOUSE_BUTTON_CLICKED = 0;
        sg_last_Event_Time = 0;
    }

    static void key(UInt16 code, bool down)
    {
        OpaqueEventRef event;
        event.eventClass = kEventClassKeyboard;
        event.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
        event.keyCode = code;
        platform::recordInputEvent(event);
    }

    // An event being handled, with classic modifiers, at a time.
    void handle(UInt32 modifiers, EventTime time, UInt32 clicks = 1)
    {
        event_.eventClass = kEventClassMouse;
        event_.eventKind = kEventMouseDown;
        event_.carbonModifiers = modifiers;
        event_.time = time;
        event_.clickCount = clicks;
        g_EventRef = &event_;
    }

    OpaqueEventRef event_;
};

}  // namespace

TEST(KeyNames, FollowTheUSLayout)
{
    const NameCase cases[] = {
        {0, "A"},  {6, "Z"},   {18, "1"},          {24, "="},           {42, "\\"},         {43, ","},
        {50, "`"}, {36, ""},   {52, "enter"},      {76, "enter (keypad)"}, {49, "space bar"}, {117, "del"},
        {10, ""},  {57, ""},   {126, "up arrow"},  {127, ""},           {-1, ""},
    };
    for (const NameCase& c : cases) {
        Str255 name{};
        EXPECT_EQ(KEY__Get_Keyboard_KEY_from_keyCode(c.code, name), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), c.name) << c.code;
    }
}

TEST_F(InputState, KeysReadTheirVirtualCodes)
{
    const KeyCase cases[] = {
        {ESC_Key, 53}, {Return_Key, 36}, {Enter_Key, 76}, {TAB_Key, 48}, {Tilde_Key, 50},
        {F1_Key, 122}, {F17_Key, 64}, {Left_Arrow_Key, 123}, {CapsLock_Key, 57}, {Command_Key_Real_Time, 55},
    };
    EXPECT_EQ(Get_Key_Down_Now(), -1);
    for (const KeyCase& c : cases) {
        key(c.code, true);
        EXPECT_EQ(c.held(), 1) << c.code;
        EXPECT_EQ(Get_Key_Down_Now(), c.code);
        key(c.code, false);
        EXPECT_EQ(c.held(), 0) << c.code;
    }
    EXPECT_EQ(fn_Key_return_0(), 0);
}

TEST_F(InputState, EventModifiersAnswerOnlyWhileTheEventIsNew)
{
    handle(controlKey | shiftKey, 10);
    sg_last_Event_Time = 10;   // the event was already taken into account
    EXPECT_EQ(Control_Key(), 1);
    EXPECT_EQ(Shift_Key(), 0);   // falls back to the key, which is up

    handle(shiftKey | optionKey, 20);
    EXPECT_EQ(Shift_Key(7), 1);
    EXPECT_EQ(sg_last_Event_Time, 20);
    EXPECT_EQ(Option_Key(), 0);   // the same event is no longer new

    handle(optionKey, 30);
    EXPECT_EQ(Option_Key(), 1);
    EXPECT_EQ(Option_Key(0), 0);

    handle(cmdKey, 40);
    EXPECT_EQ(Command_Key(), 0);   // released already: only the key state answers
    EXPECT_EQ(sg_last_Event_Time, 40);
    key(55, true);
    EXPECT_EQ(Command_Key(), 1);
}

TEST_F(InputState, RightClicksAndDoubleClicks)
{
    handle(optionKey | controlKey, 50);
    EXPECT_EQ(Right_click_or_Control_click(), 0);   // Option cancels the right click
    handle(optionKey | controlKey, 60);
    EXPECT_EQ(Right_click_or_Control_click(1), 1);

    handle(0, 70);
    EXPECT_EQ(Right_click_or_Control_click(), 0);
    gEvRef_MOUSE_BUTTON_CLICKED = 2;
    EXPECT_EQ(Right_click_or_Control_click(), 1);

    handle(0, 80, 2);
    EXPECT_EQ(Set_Double_Click_Flag(), 1);
    EXPECT_EQ(gDoubleClickFlag, 1);
    handle(0, 90, 1);
    EXPECT_EQ(Set_Double_Click_Flag(), 0);
    g_lastWhere_clicked = {3, 4};
    g_lastWhen_clicked = 99;
    Clear_Double_Click_Flag();
    EXPECT_EQ(g_lastWhere_clicked.h, 0);
    EXPECT_EQ(g_lastWhen_clicked, 0u);
}

TEST_F(InputState, CocoaRightOrControlClickReadsTheCurrentEvent)
{
    struct Case {
        unsigned long type;
        unsigned long flags;
        Boolean expected;
    };
    const Case cases[] = {
        {NSEventTypeRightMouseDown, 0, 1},
        {NSEventTypeLeftMouseDown, NSEventModifierFlagControl, 1},
        {NSEventTypeOtherMouseDown, NSEventModifierFlagControl, 1},
        {NSEventTypeLeftMouseDown, 0, 0},
        {NSEventTypeLeftMouseUp, NSEventModifierFlagControl, 0},
    };
    for (const Case& c : cases) {
        OpaqueEventRef event;
        event.eventClass = kEventClassMouse;
        event.cocoaType = c.type;
        event.modifierFlags = c.flags;
        platform::recordInputEvent(event);
        EXPECT_EQ(KQRightOrControlClick(), c.expected) << c.type;
    }
}

// Alt (Option) with a second key stands for Option alone in a gesture that gives the second key no
// meaning next to Option; without Option, or with other keys, the modifiers read as they are.
TEST(OptionGestureModifiers, ASecondKeyHeldWithOptionReadsAsNotHeld)
{
    struct Case {
        const char* name;
        UInt32 held;
        UInt32 second;
        UInt32 read;
    };
    const Case classic[] = {
        {"Option", optionKey, shiftKey, optionKey},
        {"Option and Shift", optionKey | shiftKey, shiftKey, optionKey},
        {"Shift alone", shiftKey, shiftKey, shiftKey},
        {"nothing", 0, shiftKey, 0},
        {"Option, Shift and Command", optionKey | shiftKey | cmdKey, shiftKey, optionKey | cmdKey},
        {"Option, Shift and Control", optionKey | shiftKey | controlKey, shiftKey, optionKey | controlKey},
        {"Option and Control, Shift second", optionKey | controlKey, shiftKey, optionKey | controlKey},
        {"Option and Caps Lock", optionKey | shiftKey | alphaLock, shiftKey, optionKey | alphaLock},
        {"Command and Shift", cmdKey | shiftKey, shiftKey, cmdKey | shiftKey},
    };
    for (const Case& c : classic)
        EXPECT_EQ(Option_Gesture_Modifiers(c.held, UInt32{optionKey}, c.second), c.read) << c.name;

    struct FlagCase {
        const char* name;
        NSUInteger held;
        NSUInteger read;
    };
    const FlagCase flags[] = {
        {"Option and Control", NSEventModifierFlagOption | NSEventModifierFlagControl, NSEventModifierFlagOption},
        {"Option and Shift", NSEventModifierFlagOption | NSEventModifierFlagShift,
         NSEventModifierFlagOption | NSEventModifierFlagShift},
        {"Control alone", NSEventModifierFlagControl, NSEventModifierFlagControl},
        {"Option, Control and Command", NSEventModifierFlagOption | NSEventModifierFlagControl | NSEventModifierFlagCommand,
         NSEventModifierFlagOption | NSEventModifierFlagCommand},
    };
    for (const FlagCase& c : flags)
        EXPECT_EQ(Option_Gesture_Modifiers<NSUInteger>(c.held, NSEventModifierFlagOption, NSEventModifierFlagControl),
                  c.read)
            << c.name;
}
