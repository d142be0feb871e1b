// Conversions between the four forms of text: byte strings (Str255, in the interface language's
// encoding unless an encoding is given), Core Foundation strings, Cocoa strings and HFS Unicode
// names; the language names of the translation tables; readable names of key combinations.
// An output reference filled with a new string hands it to the caller, who releases it; Cocoa
// results are autoreleased. Failures are null outputs, -1 or empty byte strings, and misuse (null
// mutable strings, filled outputs) goes to the developer error log; nothing throws.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

#include <atomic>

// The last encoding that rescued a conversion to a byte string, tried first by the next one;
// -1 when none. Process-wide, shared by every thread.
extern std::atomic<SInt32> sg_ENCODER_last_suggessful_encoding;

// Byte strings to Core Foundation and Cocoa strings. The Copy_ forms release what *out holds and
// set it to null first; *out stays null when the bytes are not valid in the encoding. Return 0.
SInt32 Copy_pStr_to_cfString(ConstStr255Param s, CFStringRef* out);
SInt32 Copy_pStr_to_cfString(ConstStr255Param s, CFStringRef* out, CFStringEncoding encoding);
SInt32 Copy_pStr_to_cfMutableString(ConstStr255Param s, CFMutableStringRef* out);
// Autoreleased; null when the bytes do not convert.
NSString* Copy_pStr_to_NSString(ConstStr255Param s);
// Held for the caller; null when the bytes do not convert.
CFRef<CFStringRef> pStr_to_cfString(ConstStr255Param s);
// Append the text of s; -1 for a null mutable string, else 0.
SInt32 CFString__Append_pStr(CFMutableStringRef text, ConstStr255Param s);
// Append the text of s, or the decimal text of n; a null mutable string is logged.
void Concat_(CFMutableStringRef text, ConstStr255Param s);
void Concat_(CFMutableStringRef text, long n);

// Core Foundation strings to byte strings: out = the text in the first encoding that holds it in
// at most 255 bytes (the remembered encoding, the interface language's, then the Mac script
// encodings 0 to 41). -1 (out empty) for a null or empty string; otherwise 0, with out empty when
// no encoding holds the text.
SInt32 Copy_CFString_to_pStr_multiByte(CFStringRef text, StringPtr out);
SInt32 Copy_CFString_to_pStr(CFStringRef text, StringPtr out);

// HFS Unicode names.
// out = the first 255 code units of text; -1 (out empty) for a null string, else 0.
SInt32 Copy_CFString_to_HFSUniStr255(CFStringRef text, HFSUniStr255& out);
// *out = new string with the name's characters; refuses (and logs) a non-null *out; an empty name
// leaves *out unchanged.
void Copy_HFSUniStr255_to_CFtring(const HFSUniStr255& name, CFStringRef* out);
// Appends the name's characters; a null mutable string is logged.
void Copy_HFSUniStr255_to_CFMutableString(CFMutableStringRef text, const HFSUniStr255& name);
SInt32 Copy_HFSUniStr255_to_HFSUniStr255(const HFSUniStr255& source, HFSUniStr255& out);
// out = the name as a byte string (as Copy_CFString_to_pStr_multiByte); an empty name leaves out
// unchanged.
void Copy_HFSUniStr255_to_pStr(StringPtr out, const HFSUniStr255& name);
// Each byte of s becomes one code unit of the same value, without encoding conversion.
void Copy_pStr_to_HFSUniStr255(HFSUniStr255& out, ConstStr255Param s);
// name = name + text, cut to 255 code units; -1 for a null string, else 0.
SInt32 Concat_CFString_to_HFSUni(HFSUniStr255& name, CFStringRef text);
// Not implemented: logs and leaves the name unchanged.
void Concat_(HFSUniStr255& name, ConstStr255Param s);

// Appends the bytes of the handle, one character each, read as Mac Roman plain text; creates the
// mutable string when *text is null. -1 for a null handle, else 0.
SInt32 Copy_Handle_to_CFStringRef(Handle handle, CFMutableStringRef* text);

// out = base + "_" + the language's table name ("English", "Japanese"…, "UNNAMED" for unknown
// codes). Returns 0.
SInt32 TRANSLATE_v2__Get_File_Name_Extension_for_Language(SInt32 language, ConstStr255Param base, StringPtr out);

// New autoreleased mutable string naming the key combination in the interface language, such as
// "shift & command & A" or "5 (keypad)". keyCode is a platform virtual key code.
NSMutableString* KEY__Get_international_Key_from_KEYCODE(UInt16 keyCode, Boolean shift, Boolean control,
                                                         Boolean option, Boolean command);
