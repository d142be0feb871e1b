// Messages of legacy code windows: the code messages that tell the other copies of the program
// when a button goes down or up or all buttons are released (Tab), the response to those that
// arrive, and the data messages of scripts, which show a text on buttons or recolour them by
// name. Names are compared exactly. Main thread only.
//
// A code message is "<CD_MSG>…</CD_MSG>" holding either "<CD_Name>", "<CD_state>" (1 down, 0 up)
// and the button's c_rect as "<CD_top>", "<CD_left>", "<CD_bot>", "<CD_right>", or "<CD_TAB>1".
// The name is written with its XML special characters escaped, so that a name cannot forge the
// other elements, and is unescaped on receipt.
#pragma once

#include "codewindow/legacy/code_input.h"

// Set while a Tab from another copy is handled; no Tab is sent meanwhile.
extern SInt32 g_CODE_INPUT__remote_TAB_in_progress;
// Raised by the data messages; the idle pass then redraws the windows that count redraw requests.
extern SInt32 g_CODE_WINDOW_buttons_need_redrawing__from_script;

// The message texts; null for a missing button or one whose name 1 is empty.
CFStringRef CODE_INPUT__Create_Code_Button_Message(const Code_Input_class__& window, SInt32 number);
// The code message of a named button of either kind of code window; null for an empty name.
CFStringRef CODE_INPUT__Create_Code_Message(CFStringRef name, bool down, const Rect& rect);
CFStringRef CODE_INPUT__Create_TAB_Message();

// Sends the button's state to the connected copies. 0 (nothing sent while communication is off,
// for a missing button or an empty name 1).
SInt32 COMM__send_Code_Button_message(const Code_Input_class__& window, SInt32 number);
// Sends the Tab message, unless a Tab from another copy is being handled. 0.
SInt32 COMM__send_TAB_to_Code_Input_Windows();
// Sends a named button's state to the connected copies; nothing while communication is off or for
// an empty name.
void COMM__send_Code_message(CFStringRef name, bool down, const Rect& rect);

// A received code message, after its elements were read: the closest visible button of that
// name, when its state differs, is pressed as a press from another copy (not sent on). Windows in
// edit mode take no presses.
void CODE_INPUT__Respond_to_Remote_Button(Code_Input_class__& window, CFStringRef name, SInt32 state, const Rect& rect);
// A received Tab: the window releases its buttons as for its own Tab, sending no Tab back.
void CODE_INPUT__Respond_to_Remote_TAB(Code_Input_class__& window);

// The distance between the centres of the two rectangles.
double Rect_Get_distance_between_centres(const Rect& a, const Rect& b);
// The visible button whose name 1 equals the name and whose centre lies nearest the rectangle's
// (the later one at equal distance); 0 when none.
SInt32 Get_Closest_Button_with_Name(const Code_Input_class__& window, CFStringRef name, const Rect& rect);
// The highest-numbered button whose name 1 equals the name, or 0.
SInt32 Get_CIW_Button_with_Name_y704(const Code_Input_class__& window, CFStringRef name);
// The first legacy code window, front to back, whose title equals the title; null for a null or
// empty title or when none has it.
Code_Input_class__* DATA_MESSAGE__Get_Suitable_WindowRef_with_Name(CFStringRef title);

// Data messages of scripts. A null or empty window title addresses every legacy code window.
// The text form: the first window with that title, else every window, each by the per-window form
// with redraw.
void DATA_MESSAGE__Send_Message_to_Button(CFStringRef windowTitle, CFStringRef buttonName, CFStringRef text);
// The number as text: whole numbers without decimals, else 2 decimals from 10 up, 3 from 1 up, 4
// below (by magnitude).
void DATA_MESSAGE__Send_Message_to_Button(CFStringRef windowTitle, CFStringRef buttonName, double number);
// The highest-numbered button of that name shows a copy of the text as its display output; a null
// or empty text clears it. With redraw, the window counts a redraw request. 0; -1 when no button
// has the name.
SInt32 DATA_MESSAGE__Send_Message_to_Button(Code_Input_class__& window, CFStringRef buttonName, CFStringRef text,
                                            bool redraw);
// The same for a button by number; -1 for a missing button, or for no text (the output cleared).
SInt32 DATA_MESSAGE__Send_Message_to_Button(Code_Input_class__& window, SInt32 number, CFStringRef text, bool redraw);
// Every button's display output cleared; with redraw, the window is redrawn.
void DATA_MESSAGE__Clear_All_messages(Code_Input_class__& window, bool redraw);
// In the windows with that title (every legacy window without one) every button of that name gets
// the colour for its name and display output, each counting a redraw request.
void DATA_MESSAGE__Set_Code_Button_TEXT_Colour(CFStringRef windowTitle, CFStringRef buttonName, RGBColor colour);
// The same choice of buttons, recoloured as plain rectangle buttons in their place
// (Recreate_Object_Pict); buttons with picture artwork keep theirs.
void DATA_MESSAGE__Set_Code_Button_Colour(CFStringRef windowTitle, CFStringRef buttonName, RGBColor colour);

// A plain rectangle button (c_old_button_flags set) painted in the colour, each component at most
// 65,000, placed at the window rectangle. 0; -1 for a missing button or one with picture artwork.
SInt32 Recreate_Object_Pict(Code_Input_class__& window, SInt32 number, const Rect& windowRect, RGBColor colour);

// The idle pass, while g_CODE_WINDOW_buttons_need_redrawing__from_script is set: every legacy
// window that counts redraw requests is redrawn and its count reset; the flag is cleared.
void CODE_WINDOW__Draw_Code_Windows_that_need_redrawing();
