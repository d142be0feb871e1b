// In-place editing of byte strings (Str255): replacing, removing and trimming characters, reversing,
// cutting out substrings, zero-padded numbers, words, ordinals, month names and short dates.
// Positions count from 1; results never hold more than 255 characters; out-of-range positions and
// empty inputs leave strings unchanged. Month names and dates read the translation tables: main thread.
#pragma once

#include "platform/cf/types.h"

// Replacing and removing.
// Replaces the first occurrence of find (searched as Find_pStr_in_pStr); returns its position, or 0.
SInt32 Replace_pStr_in_pStr(ConstStr255Param find, ConstStr255Param replacement, StringPtr target,
                            SInt32 ignore_case);
void Replace_All_Characters_with_in_pString(StringPtr s, unsigned char from, unsigned char to);
void Strip_Char_from_pStr(StringPtr s, unsigned char c);
void Remove_Char_from_pStr(StringPtr s, unsigned char c);
void pStr__Strip_Char(StringPtr s, unsigned char c);
StringPtr Remove_Trailing_Chars(StringPtr s, unsigned char c);
SInt32 Trim_Char_from_end_of_pStr(StringPtr s, unsigned char c);
SInt32 Strip_Trailing_Char(unsigned char c, StringPtr s);
SInt32 Trim_Char_from_start_of_pStr(StringPtr s, unsigned char c);
SInt32 Strip_Leading_Char(unsigned char c, StringPtr s);
void Strip_Last_Character_if_any_of(StringPtr s, ConstStr255Param set);
// Drops every part opened by "(", "[" or "{" and closed by ")", "]" or "}", brackets included
// (one flag, no nesting, kinds not matched).
SInt32 Strip_chars_inside_square_brackets(StringPtr s);
// Comparison key: a-z upper-cased, codes 33-126 kept, the rest removed and counted in *removed.
void Strip_Desensitise_pString(StringPtr s, SInt32* removed);

// Rearranging and cutting.
void PString_Reverse(StringPtr s);
void Reverse_Character_order(StringPtr s);
// Swaps two characters; -1 (nothing changed) when a position is outside 1..length, else 0.
SInt32 Switch_char_Positions(StringPtr s, SInt32 p, SInt32 q);
// out = characters from..to inclusive; out is left as it was when the range is not within s.
void Get_Subtring(ConstStr255Param s, SInt32 from, SInt32 to, StringPtr out);

// Numbers and words.
// Decimal text of n with "0" in front (of the sign too) up to width characters; returns 0.
SInt32 NumToString_with_leading_0s(StringPtr out, SInt32 n, SInt32 width);
// Overwrites the end of s with the decimal text of n (IMG000 and 12 give IMG012).
void Copy_Number_Into_Padding(StringPtr s, SInt32 n);
// From position on: skips separators (codes 11, 13, 32), then the word and the separators behind
// it go to the outputs (both empty when no word remains). Returns 0.
SInt32 Get_Next_Word(ConstStr255Param s, SInt32 position, StringPtr word, StringPtr separators);

// Dates and ordinals.
void Get_Ordinal_Str(SInt32 n, StringPtr out);
void Get_Month_pString(SInt32 month, StringPtr out);
void Get_Short_Month_pString(SInt32 month, StringPtr out);
// The translated month name, ", ", the day, ", ", the year.
void Get_Date_format_as_string(SInt32 day, SInt32 month, SInt32 year, StringPtr out);
// Every a in the string becomes b. Returns 0.
SInt32 Replace_char_in_pStr(StringPtr s, unsigned char a, unsigned char b);
