// The controls of the older preferences window, found by their four-character signature and
// number as the window's layout names them, with one way to read and set each kind's value: a
// check box its state (0, 1), a pop-up its item counted from 1, a slider or a text field its
// integer. Mirror keys are texts in the application's own preferences (the user defaults).
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <string>

constexpr OSType fourCC(const char (&code)[5])
{
    return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) | static_cast<unsigned char>(code[3]);
}

// A new text of the UTF-8 bytes.
inline CFRef<CFStringRef> Preferences_String(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8.c_str()));
}

struct PreferencesControlID {
    OSType signature = 0;
    SInt32 number = 0;
};

void Preferences_Register_Control(NSWindow* window, PreferencesControlID id, NSControl* control);
void Preferences_Forget_Controls(NSWindow* window);
// Null when the window has no such control (reported on the console).
NSControl* Preferences_Find_Control(NSWindow* window, PreferencesControlID id);
// The id under which the control was registered; signature 0 when none.
PreferencesControlID Preferences_Control_ID(NSWindow* window, const NSObject* control);

SInt32 Preferences_Control_Value(const NSControl* control);
void Preferences_Set_Control_Value(NSControl* control, SInt32 value);
// The text of a text field (its string value); empty for other kinds. Not owned by the caller.
CFStringRef Preferences_Control_Text(const NSControl* control);
void Preferences_Set_Control_Text(NSControl* control, CFStringRef text);
void Preferences_Set_Control_Number(NSControl* control, long value);

// Mirror keys: "%ld" of a number, or a text, under the key; then synchronised on request.
void Preferences_Write_Mirror(CFStringRef key, long value);
void Preferences_Write_Mirror_Text(CFStringRef key, CFStringRef text);
CFStringRef Preferences_Mirror_Text(CFStringRef key);   // null when missing; not owned
void Preferences_Synchronise_Mirrors();
