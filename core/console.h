// Diagnostic output calls. They write nothing: every call returns at once without allocating and
// never changes what the program does. What they keep is the output state that callers set and
// restore (colour, decimal places, mute flag and the force flags), which lives here.
// Modes: 1 starts a new line, -1 joins without a blank, -597461 clears, any other value adds a blank.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// Output state, process-wide. Colour components run from 0 to 10 (full intensity).
extern double g_Show_red_Color;                    // 1
extern double g_Show_green_Color;                  // 0.5
extern double g_Show_blue_Color;                   // 0
extern SInt32 g_Show_Decs;                         // 7: decimals of floating-point values
extern SInt32 g_Show_disabled;                     // nonzero mutes every call
extern SInt32 g_Show_next_message_even_if_not_my;  // ask that the next output appear regardless
extern SInt32 g_Show_FORCE;

// Texts.
void Show(ConstStr255Param s, SInt32 mode);
void Show_(ConstStr255Param s, SInt32 mode);
void Show_pStr(ConstStr255Param s, SInt32 mode);
void Show_cStr(const char* s, SInt32 mode);
void Show_(const char* s, SInt32 mode);
void Show(CFStringRef s, SInt32 mode);
void Show_(CFStringRef s, SInt32 mode);
void Show_the_NS_Window(CFStringRef s, SInt32 mode);
void Show(const HFSUniStr255& name, SInt32 mode);
void Show_(const HFSUniStr255& name, SInt32 mode);
void Show_Char(UniChar c, SInt32 mode);

// Numbers; floating-point values would be written with g_Show_Decs decimals.
void Show(SInt32 n, SInt32 mode);
void Show(SInt16 n, SInt32 mode);
void Show(SInt64 n, SInt32 mode);
void Show(double x, SInt32 mode);
void Show_(SInt32 n, SInt32 mode);
void Show_(SInt16 n, SInt32 mode);
void Show_(SInt64 n, SInt32 mode);
void Show_(double x, SInt32 mode);
// The first two values are not used.
void Show_(SInt32 unused1, SInt32 unused2, SInt32 n, SInt32 mode);
void Show_(SInt32 unused1, SInt32 unused2, SInt16 n, SInt32 mode);
void Show_(SInt32 unused1, SInt32 unused2, double x, SInt32 mode);
void Show_(SInt32 unused1, SInt32 unused2, Handle text, SInt32 mode);

// Arrays of strings, each element with its position and length. The second returns -1 for a null
// array or off the main thread, else 0.
void Show_CFArray(CFArrayRef strings);
SInt32 Show_Mutable_Array_Ref_contents(CFArrayRef strings);

// Colour and text settings. Show_Col and Show_YELLOW store the colour, from any thread.
void Show_Col(double red, double green, double blue);
void Show_YELLOW();
void Show_(SInt16 style);
void Show_Size(SInt16 size);

// Control of the output.
void Show_Clear();
void Show_Flush();
void Show_Flush(SInt32 repeat);
void Show_BUG(ConstStr255Param s, SInt32 code);
void Show_AFP();
void Show_USER_FOCUS();
SInt32 Show_Front_Movie_Time();   // 0

// The standard-output forms (the text and a blank; KQpcn a new line first): like every call here
// they write nothing.
void KQpc(CFStringRef s);
void KQpc(double x, SInt32 decimals);
void KQpc(SInt32 n);
void KQpcn(CFStringRef s);

// Standard output, as plain bytes: the text cut to 255 characters in the interface language's
// encoding, followed by a carriage return when the flag is set; -1 for null, else 0.
SInt32 Console_MESSAGE(CFStringRef text, SInt32 carriageReturn);
// A one-character string writes a carriage return when it is one and nothing otherwise; any other
// string is written followed by a carriage return. 0.
SInt32 Console_MESSAGE(ConstStr255Param text);

// Console entry points; the console produces no output.
void Show_the_Window(SInt32 unused1, SInt32 unused2, ConstStr255Param s, SInt32 mode);
// On the main thread, unmuted and with Caps Lock up, clears g_Show_next_message_even_if_not_my.
void Show_Show();
SInt32 Show_Image(CFStringRef name);
SInt32 Show_Image(CFStringRef name, SInt32 repeat);
SInt32 Show_Image(CFStringRef name, double value);
void Handle_Click_In_BUG_Window(Point where);

class KQDbug {
public:
    static void KQDisplayToQuillMatchConsole(CFStringRef s);
    static void KQDisplayToQuillMatchConsoleN(CFStringRef s);
    static void KQDisplayToQuillMatchConsoleLong(SInt32 n);
    static void KQDisplayToQuillMatchConsoleDouble_decs(double x, SInt32 decimals);
    static void KQDisplayToQuillMatchConsole_space(CFStringRef s, Boolean space);
};

// Empty hooks where a developer may want to stop.
void Dbug();
void Dbug(SInt32 value);
void KQ_Dbug_QD50212();
SInt32 Dbug_wait_with_events(CFStringRef s);   // 0 at once
