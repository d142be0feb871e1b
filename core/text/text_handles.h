// Text handles: texts of any length in relocatable memory handles, the size of the handle being
// the length of the text (no length byte and no terminating 0 unless a function says so).
// Offsets are 0-based. The caller creates and disposes of every handle; these functions only
// resize handles and change their bytes. Null handles and offsets out of range are reported to
// the developer error log and leave the handle as it was.
#pragma once

#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

// Byte strings into handles.
void Copy_pStr_to_Hand_Cstr_xRL(Handle h, ConstStr255Param s);               // no terminator
void Copy_pStr_to_Hand_Cstr_xRL_terminate_0(Handle h, ConstStr255Param s);    // followed by a 0 byte
void Copy_pStr_to_HandleStr__LR(ConstStr255Param s, Handle h);                // followed by a 0 byte
void Copy_pStr_to_HandleStr_no_zero_termination(ConstStr255Param s, Handle h);
void Concat_pStr_To_Hnd_Str(Handle h, ConstStr255Param s);
void Concat_To_Hnd_Str(Handle h, long n);                    // decimal text of n
void Concat_To_Hnd_Str(Handle h, double x, SInt32 decimals);   // x with that many decimals, nothing stripped

// Handles into byte strings.
// out = the first bytes of h (at most 255), a 0 as the last copied byte dropped. Returns the
// length of out, or -1 (out empty) for an empty handle.
SInt32 Copy_Hand_Cstr_to_pStr__LR(Handle h, StringPtr out);
// For a handle that starts with a length byte: out = the bytes after it, at most 254 (the length
// byte's value is not read), a 0 as the last byte dropped.
void Copy_Hand_Cstr_to_pStr_Direct(Handle h, StringPtr out);

// Handles into handles.
void Copy_C_Handle_Strings_xRL(Handle destination, Handle source);   // alert sound on a null handle
void Concat_C_Handle_Strings(Handle destination, Handle source);
// Inserts the bytes of source before the offset (0 .. size of h). 0 on success; -1 for a null h or
// an offset out of range.
SInt32 Insert_HandleStr_in_HandleStr_at(Handle h, long offset, Handle source);
// Inserts one byte before the offset, clamped to 0 .. size. 0, or -1 for a null h.
SInt32 Insert_Character_in_HandleStr_at(Handle h, long offset, unsigned char c);
// Removes the byte at the offset (the last byte for an offset at or beyond the end; nothing for a
// negative offset). 0, or -1 for a null h.
SInt32 Delete_Character_in_HandleStr_at(Handle h, long offset);
// Removes the bytes from the smaller offset up to the larger one (excluded). When the larger one
// lies beyond the end the text still shrinks by the difference, keeping its start; a negative
// offset counts as 0. 0, or -1 for a null h.
SInt32 Delete_Characters_in_HandleStr(Handle h, long a, long b);
SInt32 Strip_Chars_from_C_Handle_String(Handle h, unsigned char c);   // removes every byte c; 0
void Replace_All_Characters_with_in_Handle(Handle h, unsigned char from, unsigned char to);
// Swaps the two bytes of every complete 2-byte unit (UTF-16 of one byte order into the other);
// a last odd byte stays. 0.
SInt32 CFSwap_all_chars_in_Handle_LITTLE_ENDIAN(Handle h);
