// Controls made in code for windows that are not built from dialog descriptions: each comes
// translated into the interface language, widened to fit its title and set in the interface font,
// and carries the reference value (its tag) by which the window framework tells it apart. Text
// fields are read and written as strings, byte strings and numbers. Rectangles are in the window
// content's coordinates with y down from the top (QuickDraw), whether or not the content view is
// flipped. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// Every control made here has this reference value, except check boxes (0).
inline constexpr NSInteger kControlReferenceValue = 100000;
inline constexpr SInt16 kFirstPopupMenuID = 25000;   // the first menu made gets 25001

// The one-shot switch that leaves the next variation push button at its rectangle's size; every
// variation button clears it.
extern bool g_CONTROL__dont_size_next_variation_button;
// The last popup menu ID given out.
extern SInt16 g_CONTROL__last_popup_menu_ID;

// Factories: the new control (held by the window's content view; not owned by the caller), or null
// when the window or its content view is missing. Rectangles given by reference come back widened.
NSButton* CONTROL__Create_RADIOBUTTON_Control(NSWindow* window, Rect& rect, CFStringRef title, SInt16 size);
NSButton* CONTROL__Create_CHECKBOX_Control(NSWindow* window, Rect& rect, CFStringRef title, SInt32 value,
                                           bool autoToggle, SInt16 font, SInt16 size);
NSButton* CONTROL__Create_PUSHBUTTON_Control(NSWindow* window, Rect& rect, CFStringRef title, bool isDefault,
                                             SInt16 size);
NSButton* CONTROL__Create_PUSHBUTTON_Control_Variation(NSWindow* window, Rect& rect, CFStringRef title,
                                                       bool isDefault, SInt16 size, SInt16 variation);
// A popup offering the titles of the items of the menu (the menu itself stays the caller's).
NSPopUpButton* CONTROL__Create_POPUPMENU_Control(NSWindow* window, NSMenu* menu, Rect& rect, CFStringRef title,
                                                 bool fixedWidth, SInt16 font, SInt16 size);
// A popup with a new empty menu under the next popup menu ID; menuOut is the popup's menu (null
// with a null result, also when the title is null).
NSPopUpButton* CONTROL__Create_POPUPMENU_Control_v2(NSWindow* window, Rect& rect, CFStringRef title, bool fixedWidth,
                                                    SInt16 font, SInt16 size, NSMenu** menuOut);
// The popup menu ID of a popup made by the v2 factory or given one; 0 for any other control.
SInt16 CONTROL__Get_Popup_Menu_ID(const NSControl* control);
void CONTROL__Set_Popup_Menu_ID(NSControl* control, SInt16 menuID);
NSTextField* CONTROL__Create_TEXTEDIT_Control(NSWindow* window, const Rect& rect, CFStringRef text, SInt16 size);
NSTextField* CONTROL__Create_TEXTEDIT_Control(NSWindow* window, const Rect& rect, ConstStr255Param text,
                                              SInt16 size);

// Font of a control: remembered on the control (a text field also shows the size); -1 for a null
// control, else 0. The getter gives font 0 and size 0 for a control never set.
SInt32 CONTROL__Set_Control_Font_and_Size(NSControl* control, SInt16 font, SInt16 size);
void CONTROL__Get_Control_Font_and_Size(const NSControl* control, SInt16& font, SInt16& size);
// The control's width; 0 for null.
SInt32 CONTROL__Width(const NSControl* control);

// Text fields. out must be null on entry; it receives a new string (the caller releases it).
void CONTROL__Get_cfStr_from_TEXTEDIT_Control__708(const NSTextField* control, CFStringRef* out);
void CONTROL__Get_pStr_from_TEXTEDIT_Control(const NSTextField* control, StringPtr out);
// 0 when the text is not a number or the control is null.
double CONTROL__Get_Double_from_TEXTEDIT_Control__804(const NSTextField* control);
// UTF-16 units; 0 for null.
CFIndex CONTROL__Get_Length_of_text_control_Text__804(const NSTextField* control);
// Null text: empty. -2 for a null control, else 0.
SInt32 CONTROL__Set_cfString_TEXTEDIT_Control(NSTextField* control, CFStringRef text);
// -1 for a null control, else 0; a text that does not convert leaves the field as it was.
SInt32 CONTROL__Set_pStr_TEXTEDIT_Control(NSTextField* control, ConstStr255Param text);
// Exactly that many decimals. -1 for a null control, else 0.
SInt32 CONTROL__Set_double_TEXTEDIT_Control(NSTextField* control, double value, SInt32 decimals);
// Puts "0"s before a text shorter than places. -1 for a null control, else 0.
SInt32 CONTROL__TEXTEDIT__Padd_with_zeros_at_START_to_at_least_nu_Places(NSTextField* control, SInt32 places);
// Selects the characters from start to end (UTF-16 offsets). -50 for a null control, else 0.
SInt32 CONTROL__Set_TEXTEDIT_Control_Selection(NSTextField* control, CFIndex start, CFIndex end);
// The title of the chosen item; empty for a null control. 0.
SInt32 Get_Control_Menu_Item_Text(const NSPopUpButton* control, StringPtr out);

// For developers: one developer log line per control of the window, in view order (title, kind,
// reference value, popup menu ID). The front form lists the front visible window's controls.
void Show_Embedded_Control_Details(NSWindow* window);
void Show_Embedded_Control_Information_for_front_Window();
