// Keyboard and mouse state: whether a key is held now, whether a modifier belongs to the event
// being handled (g_EventRef), right and Control clicks, the double-click flag, and the English
// names of keys. Keys are virtual key codes (0 to 127).
//
// A modifier of the event being handled answers only while that event is newer than the latest
// event already taken into account (sg_last_Event_Time); otherwise the key state now answers, so
// that a test repeated after the key was released reads the key as it is. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "platform/cf/types.h"

// The Carbon event being handled, or null outside event handlers.
extern EventRef g_EventRef;
// The mouse button of the current click (2 for the secondary button).
extern UInt16 gEvRef_MOUSE_BUTTON_CLICKED;
// Double-click state: the flag, and the place and time of the last click.
extern UInt8 gDoubleClickFlag;
extern Point g_lastWhere_clicked;
extern UInt32 g_lastWhen_clicked;

// Time of the latest event whose modifiers were taken into account; only grows.
extern double sg_last_Event_Time;
// Set while a hotkey button is armed: the keys go to it alone.
extern SInt32 g_EVENT_Block_all_keyboard_events_from_passing_Application;

// Drop the waiting mouse events (presses, moves, releases, drags) or keyboard events (presses,
// releases, repeats): no window gets them; the keys and buttons held follow them.
void Flush_Mouse_Events();
void Flush_Keyboard_Events();
// Drop the waiting presses of every mouse button; releases and moves still arrive.
void EVENT__Flush_Mouse();

// Keys held now: 1 while down, else 0.
Boolean Key_Is_Down(UInt16 keyCode);
Boolean ESC_Key();
Boolean Escape_Key();
Boolean Return_Key();
Boolean Enter_Key();
Boolean TAB_Key();
Boolean SpaceBar_Key();
Boolean Delete_Key();
Boolean Tilde_Key();
Boolean End_Key();
Boolean Left_Arrow_Key();
Boolean Right_Arrow_Key();
Boolean F1_Key();
Boolean F2_Key();
Boolean F15_Key();
Boolean F16_Key();
Boolean F17_Key();
Boolean F18_Key();
Boolean F19_Key();
Boolean fn_Key();
Boolean CapsLock_Key();
Boolean Command_Key_Real_Time();
Boolean Shift_Key_Real_Time();
Boolean Option_Key_Real_Time();
Boolean Control_Key_Real_Time();
Boolean fn_Key_return_0();     // always 0
Boolean CapsLock_Key_debug();  // always 0
// The lowest code from 0 to 128 that is down, or -1.
SInt32 Get_Key_Down_Now();

// Modifiers of the event being handled.
Boolean Option_Key();
Boolean Option_Key(SInt32 ignored);
Boolean Shift_Key();
Boolean Shift_Key(SInt32 traceCode);   // non-zero: a console trace when the result is 1
Boolean Control_Key();
// Notes the event's Command modifier but answers the key state now.
Boolean Command_Key();

// The mouse in screen pixels: from the top left of the main screen, y downwards; and in Cocoa
// screen coordinates (y = the first screen's height less that). GetMouse_Global__64 returns 0.
CGPoint SCREEN__Get_Mouse_HIPoint_Global__64();
SInt32 GetMouse_Global__64(NSPoint& point);
// Leaves the rectangle as it is: window and screen coordinates agree in the 64-bit drawing.
void GlobalToLocal_Rect__64_32(WindowRef window, Rect& rect);

// The modifiers of a mouse press that Option alone starts a gesture with, as that gesture reads
// them. Window managers that take Alt (which is Option here) with a mouse button to move or size
// windows leave Alt with a second key to programs: with Option held, that second key, one the
// gesture gives no meaning next to Option, reads as not held, so Option and it start the Option
// gesture. Works on the classic bits (optionKey, shiftKey...) and on event flags alike.
template <typename Bits>
constexpr Bits Option_Gesture_Modifiers(Bits modifiers, Bits option, Bits second)
{
    return (modifiers & option) ? static_cast<Bits>(modifiers & ~second) : modifiers;
}

// Clicks.
Boolean Right_click_or_Control_click(UInt8 optionAllowed);
Boolean Right_click_or_Control_click();
Boolean KQRightOrControlClick();
UInt8 Set_Double_Click_Flag();
void Clear_Double_Click_Flag();

// d becomes the key's English name on the US layout, or empty for a code outside 0 to 126 or a key
// without a name. Returns 0.
SInt32 KEY__Get_Keyboard_KEY_from_keyCode(SInt32 keyCode, StringPtr d);
