// Keyboard and mouse state over the layer's input state and the event being handled.
#include "core/input_state.h"

#include "core/console.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/keyboard_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

EventRef g_EventRef = nullptr;
UInt16 gEvRef_MOUSE_BUTTON_CLICKED = 0;
UInt8 gDoubleClickFlag = 0;
Point g_lastWhere_clicked{0, 0};
UInt32 g_lastWhen_clicked = 0;
double sg_last_Event_Time = 0;
SInt32 g_EVENT_Block_all_keyboard_events_from_passing_Application = 0;

namespace {

enum : UInt16 {
    kReturnKey = 36,
    kTabKey = 48,
    kSpaceKey = 49,
    kTildeKey = 50,
    kDeleteKey = 51,
    kEscapeKey = 53,
    kCommandKey = 55,
    kShiftKey = 56,
    kCapsLockKey = 57,
    kOptionKey = 58,
    kControlKey = 59,
    kFnKey = 63,
    kF17Key = 64,
    kEnterKeypadKey = 76,
    kF18Key = 79,
    kF19Key = 80,
    kF16Key = 106,
    kF15Key = 113,
    kEndKey = 119,
    kF2Key = 120,
    kF1Key = 122,
    kLeftArrowKey = 123,
    kRightArrowKey = 124,
};

struct KeyName {
    SInt32 code;
    std::string_view name;
};

constexpr KeyName kNamedKeys[] = {
    {48, "tab"}, {49, "space bar"}, {51, "delete"}, {52, "enter"}, {53, "esc"}, {65, ". (keypad)"},
    {67, "* (keypad)"}, {69, "+ (keypad)"}, {75, "/ (keypad)"}, {76, "enter (keypad)"}, {78, "- (keypad)"},
    {81, "= (keypad)"}, {82, "0 (keypad)"}, {83, "1 (keypad)"}, {84, "2 (keypad)"}, {85, "3 (keypad)"},
    {86, "4 (keypad)"}, {87, "5 (keypad)"}, {88, "6 (keypad)"}, {89, "7 (keypad)"}, {91, "8 (keypad)"},
    {92, "9 (keypad)"}, {96, "F5"}, {97, "F6"}, {98, "F7"}, {99, "F3"}, {100, "F8"}, {101, "F9"}, {103, "F11"},
    {105, "F13"}, {109, "F10"}, {111, "F12"}, {114, "help"}, {115, "home"}, {116, "page up"}, {117, "del"},
    {118, "F4"}, {119, "end"}, {120, "F2"}, {121, "page down"}, {122, "F1"}, {123, "left arrow"},
    {124, "right arrow"}, {125, "down arrow"}, {126, "up arrow"},
};

// The character keys of the ANSI layout, named by the character they type.
bool isCharacterKey(SInt32 code)
{
    return (code >= 0 && code <= 9) || (code >= 11 && code <= 35) || (code >= 37 && code <= 47) || code == kTildeKey;
}

void setName(StringPtr d, std::string_view name)
{
    d[0] = static_cast<unsigned char>(name.size());
    std::memcpy(d + 1, name.data(), name.size());
}

UInt32 eventModifiers(EventRef event)
{
    UInt32 modifiers = 0;
    std::ignore = GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    return modifiers;
}

// True when the event being handled has the modifier and is newer than the latest event taken
// into account; its time is then taken into account.
bool takeNewEventModifier(UInt32 modifier)
{
    if (!g_EventRef || !(eventModifiers(g_EventRef) & modifier))
        return false;
    const EventTime time = GetEventTime(g_EventRef);
    if (time <= sg_last_Event_Time)
        return false;
    sg_last_Event_Time = time;
    return true;
}

void noteEventTime()
{
    sg_last_Event_Time = std::max(sg_last_Event_Time, GetEventTime(g_EventRef));
}

bool eventHasModifier(UInt32 modifier)
{
    return g_EventRef && (eventModifiers(g_EventRef) & modifier);
}

}  // namespace

Boolean Key_Is_Down(UInt16 keyCode)
{
    return CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, keyCode) ? 1 : 0;
}

Boolean ESC_Key() { return Key_Is_Down(kEscapeKey); }
Boolean Escape_Key() { return Key_Is_Down(kEscapeKey); }
Boolean Return_Key() { return Key_Is_Down(kReturnKey); }
Boolean Enter_Key() { return Key_Is_Down(kEnterKeypadKey); }
Boolean TAB_Key() { return Key_Is_Down(kTabKey); }
Boolean SpaceBar_Key() { return Key_Is_Down(kSpaceKey); }
Boolean Delete_Key() { return Key_Is_Down(kDeleteKey); }
Boolean Tilde_Key() { return Key_Is_Down(kTildeKey); }
Boolean End_Key() { return Key_Is_Down(kEndKey); }
Boolean Left_Arrow_Key() { return Key_Is_Down(kLeftArrowKey); }
Boolean Right_Arrow_Key() { return Key_Is_Down(kRightArrowKey); }
Boolean F1_Key() { return Key_Is_Down(kF1Key); }
Boolean F2_Key() { return Key_Is_Down(kF2Key); }
Boolean F15_Key() { return Key_Is_Down(kF15Key); }
Boolean F16_Key() { return Key_Is_Down(kF16Key); }
Boolean F17_Key() { return Key_Is_Down(kF17Key); }
Boolean F18_Key() { return Key_Is_Down(kF18Key); }
Boolean F19_Key() { return Key_Is_Down(kF19Key); }
Boolean fn_Key() { return Key_Is_Down(kFnKey); }
Boolean CapsLock_Key() { return Key_Is_Down(kCapsLockKey); }
Boolean Command_Key_Real_Time() { return Key_Is_Down(kCommandKey); }
Boolean Shift_Key_Real_Time() { return Key_Is_Down(kShiftKey); }
Boolean Option_Key_Real_Time() { return Key_Is_Down(kOptionKey); }
Boolean Control_Key_Real_Time() { return Key_Is_Down(kControlKey); }
Boolean fn_Key_return_0() { return 0; }
Boolean CapsLock_Key_debug() { return 0; }

SInt32 Get_Key_Down_Now()
{
    for (UInt16 code = 0; code <= 128; ++code) {
        if (Key_Is_Down(code))
            return code;
    }
    return -1;
}

Boolean Option_Key()
{
    const EventTime lastUserEvent = GetLastUserEventTime();
    if ((GetCurrentKeyModifiers() & optionKey) && lastUserEvent > sg_last_Event_Time) {
        sg_last_Event_Time = lastUserEvent;
        return 1;
    }
    const double started = platform::clock().uptimeSeconds();
    if (takeNewEventModifier(optionKey)) {
        Show_("Option:", 1);
        Show(static_cast<SInt64>(reinterpret_cast<std::intptr_t>(g_EventRef)), 0);
        Show(GetEventTime(g_EventRef), 0);
        Show(platform::clock().uptimeSeconds() - started, 0);
        return 1;
    }
    return Option_Key_Real_Time();
}

Boolean Option_Key(SInt32)
{
    return Option_Key();
}

Boolean Shift_Key()
{
    return takeNewEventModifier(shiftKey) ? 1 : Shift_Key_Real_Time();
}

Boolean Shift_Key(SInt32 traceCode)
{
    const Boolean shift = Shift_Key();
    if (shift && traceCode != 0) {
        Show_("SHF:", 1);
        Show(traceCode, 0);
    }
    return shift;
}

Boolean Control_Key()
{
    if (eventHasModifier(controlKey)) {
        noteEventTime();
        return 1;
    }
    return Control_Key_Real_Time();
}

Boolean Command_Key()
{
    if (eventHasModifier(cmdKey))
        noteEventTime();
    return Command_Key_Real_Time();
}

Boolean Right_click_or_Control_click(UInt8 optionAllowed)
{
    if (optionAllowed == 0 && Option_Key())
        return 0;
    if (Command_Key())
        return 0;
    return Control_Key() || gEvRef_MOUSE_BUTTON_CLICKED == kSecondaryButtonNumber ? 1 : 0;
}

Boolean Right_click_or_Control_click()
{
    return Right_click_or_Control_click(0);
}

Boolean KQRightOrControlClick()
{
    const EventRef event = GetCurrentEvent();
    if (!event)
        return 0;
    if (event->cocoaType == NSEventTypeRightMouseDown)
        return 1;
    const bool leftOrOther = event->cocoaType == NSEventTypeLeftMouseDown || event->cocoaType == NSEventTypeOtherMouseDown;
    return leftOrOther && (event->modifierFlags & NSEventModifierFlagControl) ? 1 : 0;
}

UInt8 Set_Double_Click_Flag()
{
    UInt32 clicks = 0;
    std::ignore = GetEventParameter(g_EventRef, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks);
    gDoubleClickFlag = clicks > 1 ? 1 : 0;
    return gDoubleClickFlag;
}

void Clear_Double_Click_Flag()
{
    g_lastWhere_clicked = {0, 0};
    g_lastWhen_clicked = 0;
}

SInt32 KEY__Get_Keyboard_KEY_from_keyCode(SInt32 keyCode, StringPtr d)
{
    d[0] = 0;
    if (isCharacterKey(keyCode)) {
        if (const auto character = platform::keyboard::unmodifiedCharacter(static_cast<UInt16>(keyCode))) {
            d[0] = 1;
            d[1] = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*character)));
        }
        return 0;
    }
    for (const KeyName& key : kNamedKeys) {
        if (key.code == keyCode)
            setName(d, key.name);
    }
    return 0;
}

CGPoint SCREEN__Get_Mouse_HIPoint_Global__64()
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    return CGPointMake(mouse.h, mouse.v);
}

SInt32 GetMouse_Global__64(NSPoint& point)
{
    const CGPoint global = SCREEN__Get_Mouse_HIPoint_Global__64();
    point = NSMakePoint(global.x, platform::mainScreenHeight() - global.y);
    return 0;
}

void GlobalToLocal_Rect__64_32(WindowRef, Rect&) {}

void Flush_Mouse_Events()
{
    platform::eventPump().discardWaitingInput(platform::WaitingInput::mouse);
}

void Flush_Keyboard_Events()
{
    platform::eventPump().discardWaitingInput(platform::WaitingInput::keyboard);
}

void EVENT__Flush_Mouse()
{
    platform::eventPump().discardWaitingInput(platform::WaitingInput::mouseDowns);
}
