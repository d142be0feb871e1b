// Byte strings: Str255 buffers with a length byte (0..255) and 1-based positions, in the text
// encoding of the interface language. Every joining operation keeps the first 255 characters.
#pragma once

#include "platform/cf/encoding.h"
#include "platform/cf/types.h"

// Encoding of byte strings for the interface language (gLANGUAGE).
CFStringEncoding TRANSLATE_v2__Get_ENCODING();

// Copying and joining.
StringPtr Copy_(StringPtr d, ConstStr255Param s);
StringPtr Copy(StringPtr d, ConstStr255Param s);
void Copy_L(StringPtr d, SInt32 n);
void Concat_(StringPtr d, ConstStr255Param s);
void Concat_L(StringPtr d, SInt32 n);
void Concat_(StringPtr d, SInt32 n);
void Concat_(StringPtr d, long n);
void Concat_(StringPtr d, double x);
void Concat_(StringPtr d, double x, SInt32 decimals);
void Concat_Char(StringPtr d, unsigned char c);
StringPtr Concat__pStrings_at_Start(StringPtr d, ConstStr255Param s);
SInt32 Insert_Character_in_Str_at(StringPtr d, SInt32 position, unsigned char c);

// Numbers.
void NumToString_(SInt32 n, StringPtr d);
void StringToNum_(ConstStr255Param s, SInt32* out);
void ENDIAN__Convert_long_to_4_chars(SInt32 n, StringPtr d);

// Comparison.
Boolean EqualString_(ConstStr255Param a, ConstStr255Param b, Boolean case_sensitive);
Boolean EqualString_(ConstStr255Param a, ConstStr255Param b);
Boolean EqualString_cString(const char* a, const char* b);
Boolean STRING__Does_pStr_begin_with(ConstStr255Param s, ConstStr255Param prefix);
Boolean Equal_End_String(ConstStr255Param s, ConstStr255Param suffix, SInt32 ignore_case);

// Search (1-based positions; 0 means not found unless said otherwise).
SInt32 pStr__Does_pStr_contain(ConstStr255Param s, ConstStr255Param set);
SInt32 Find_character_in_pStr(unsigned char c, ConstStr255Param s);
SInt32 Is_Char_in_pStr(unsigned char c, ConstStr255Param s);
SInt32 Find_position_of_Char_starting_at(ConstStr255Param s, SInt32 start, unsigned char c);
SInt32 Number_of_this_Char_in_String(unsigned char c, ConstStr255Param s);
SInt32 All_Characters_Are(ConstStr255Param s, unsigned char c);
SInt32 Does_String_contain_any_other_chars_other_than(ConstStr255Param s, ConstStr255Param allowed);
SInt32 Is_Char_a_Number(SInt32 character);
SInt32 Is_Char_0_to_9(SInt32 character);
SInt32 Get_Number_Value_of_character_in_string(ConstStr255Param s, SInt32 position);
SInt32 Find_pStr_in_pStr(ConstStr255Param needle, ConstStr255Param haystack, SInt32 ignore_case);
SInt32 Find_pStr_in_pStr_v2(ConstStr255Param needle, ConstStr255Param haystack, SInt32 ignore_case);
SInt32 Find_cStr_in_cStr(const char* haystack, const char* needle, SInt32 ignore_case);
