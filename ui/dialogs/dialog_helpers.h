// The dialog side of the older windows' helper layer: standard alerts with translated button
// titles, control values read and written by control id, the key filters of numeric fields, text
// measured and drawn in the system font, and single values of the application's preferences.
// Failures are one line on standard error and the empty result named below. Main thread, except
// GUI__send_event.
#pragma once

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/controls.h"
#include "ui/icon_registry.h"

class NSResponder;
class NSTextField;

// Command codes that an alert's buttons answer.
enum : UInt32 {
    kHICommandOK = 0x6F6B2020,      // 'ok  '
    kHICommandCancel = 0x6E6F7421,  // 'not!'
    kHICommandOther = 0x6F746872,   // 'othr'
};

// A caution alert with the message and one OK button.
void GUI__Alert_wait(CFStringRef message);
// A stop alert with "OK" (default) and Cancel: true for OK.
bool GUI__Alert_OK_Cancel_wait(CFStringRef message, CFStringRef informative);
// A stop alert with "Save" (1, default), Cancel (2) and "Don't Save" (3): the item pressed.
SInt32 GUI__Alert_Save_Cancel_wait(CFStringRef message, CFStringRef informative);
// An application-modal alert of the localised message and informative text (none: empty) with
// "Save", "Don't Save" and "Cancel": kHICommandOK, kHICommandOther, else kHICommandCancel. The
// window and the event target are not used.
UInt32 GUI__Alert_Save_Cancel_DontSave_Sheet_Wait(WindowRef window, CFStringRef message, CFStringRef informative,
                                                  void* eventTarget);

// Alert sheets over a parent window. Each returns at once; the pressed button's command
// (kHICommandOK, kHICommandCancel or kHICommandOther) is then sent to the event target, as the
// action named by the command's four characters ("ok  ", "not!", "othr"; tryToPerform_with), while
// the parent window is open. The target must live as long as the parent window; null: no command
// is sent. Without a parent window a line goes to standard error and nothing is shown.
// The stop alert with one OK button.
void GUI__Alert_Sheet(WindowRef parent, CFStringRef message, CFStringRef informative, NSResponder* eventTarget);
// The stop alert with "Save" (OK), Cancel and "Don't Save" (Other). 0.
SInt32 GUI__Alert_Save_Cancel_Sheet(WindowRef parent, CFStringRef message, CFStringRef informative,
                                    NSResponder* eventTarget);

// A waiting sheet while it is shown: its parent window and the command of the button pressed (0
// until one is).
struct GUI__Waiting_Sheet {
    WindowRef parent = nullptr;
    UInt32 command = 0;
};
// The waiting sheet's handler of a button's command: keeps the command in the record, which ends
// the wait over its parent window, and answers eventNotHandledErr so that the sheet still closes
// as usual.
[[nodiscard]] OSStatus mgSheetEventHandler(UInt32 command, GUI__Waiting_Sheet* record);
// The OK sheet over the parent window, returning once a button was pressed (or the parent window
// went); the command also goes to the event target as above. Nothing without a parent.
void GUI__Alert_Sheet_wait(WindowRef parent, CFStringRef message, CFStringRef informative, NSResponder* eventTarget);

// Control values. A null start view or an id that finds no control is reported and changes nothing.
bool GUI__get_Tick(HIViewRef startView, ControlID id);
// The number of an edit text: 0 parsed (blanks around it and anything after it allowed), 1 empty
// (value 0), -1 no number (value 0), -2 null control, -3 text unreadable. At most 29 bytes are read.
SInt32 GUI__getNumber(HIViewRef control, SInt32* value);
SInt32 GUI__getDouble(HIViewRef control, double* value);
// A new copy of the control's text (the caller releases it); null when it has none.
CFStringRef GUI__getCFString(HIViewRef control);
// Sets the text as given, an integer as "%d", a double as "%.2lf".
void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, CFStringRef value);
void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, SInt32 value);
void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, double value);
void GUI__setTickBox(HIViewRef startView, OSType signature, SInt32 id, SInt32 value);
// Disables / enables the control.
void GUI__dehilite_control(HIViewRef startView, OSType signature, SInt32 id);
void GUI__hilite_control(HIViewRef startView, OSType signature, SInt32 id);

// Key filters of edit texts: true passes the key. Digits, backspace, left and right arrow and
// delete pass the number filter, which beeps at anything else; the decimal filter also passes ".".
bool GUI__MyNumberKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);
bool GUI__MyDoubleKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);
// The key filter of one-line text fields: Return (13) and Enter (3) end the edit, the field's
// window keeping no first responder, and are blocked; every other key passes.
bool GUI__MyStringKeyFilter(NSTextField* field, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);
// An edit-text control's key filter as the key filter of the text field that is that control on
// screen (the filters ask nothing of the control).
template <bool (*filter)(HIViewRef, SInt16, SInt16, UInt32)>
bool asTextFieldKeyFilter(NSTextField*, SInt16 keyCode, SInt16 charCode, UInt32 modifiers)
{
    return filter(nullptr, keyCode, charCode, modifiers);
}

// Draws one line of the text in the system font at the size (16.16 fixed-point points) and the
// colour (16-bit components) with its box's top-left at (x, y) of the context's y-down space,
// aligned by the flushness (0 left, 1 centre, -1 right) within the maximum width and turned by the
// rotation (degrees). A text starting "<flag>" and longer than that shows the flag character and a
// space instead. When truncate is set and the text is wider than the maximum, it is cut to its
// first n − 3 characters and "..." (n the characters that fit at the measured width). Nothing for
// a null context or text. The width measured before cutting; 0 for a null or empty text.
double GUI__draw_text(CFStringRef text, CGContextRef context, double x, double y, SInt32 size, double maxWidth, UInt16 red,
                      UInt16 green, UInt16 blue, double rotation, bool truncate, SInt16 flushness = 0);
// The width of the text on one line in the system font at the size (16.16 fixed point).
double GUI__get_length_of_string(CFStringRef text, SInt32 size);
// One line in the system font (small when asked) in the colour, its box's top-left at (x, y) of the
// context's y-down space; 0.
SInt32 GUI__drawCFStringInContextRef(CFStringRef text, CGContextRef context, double x, double y, bool small, float red,
                                     float green, float blue);

// Single values of the application's preferences: true when the key holds a value of the type. A
// missing key gives false and leaves the value; another type also writes the error text.
bool PREF__getIntPrefValue(CFStringRef key, SInt32* value, const char* errorText);
bool PREF__getDoublePrefValue(CFStringRef key, double* value, const char* errorText);
// The caller releases the string.
bool PREF__getCFStrPrefValue(CFStringRef key, CFStringRef* value, const char* errorText);
bool PREF__getBooleanPrefValue(CFStringRef key, bool* value, const char* errorText);

// The column of the list gets the icon as its header, no title, the small system font and a width
// of 40 that the user cannot change; before the list is shown. A null list or icon, or a column the
// list lacks, is reported and changes nothing.
void GUI__setListTitleToIcon(NSTableView* list, CFStringRef columnId, IconRef icon);

// The program's own event class for work handed to the main thread.
constexpr UInt32 kEventClassQmCh = 0x516D4368;   // 'QmCh'
// The text parameter of such an event (typeCFStringRef).
constexpr EventParamName kEventParamQmChText = 0x53545220;   // 'STR '
// Any thread: posts an event of class 'QmCh' and the kind, with the text (when given) as its
// 'STR ' parameter, to the main event queue; the handlers installed for the kind receive it on the
// main thread. 0, or the error of making or posting it (also written to standard error).
[[nodiscard]] OSStatus GUI__send_event(UInt32 kind, CFStringRef text);
