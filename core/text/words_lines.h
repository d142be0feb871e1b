// Words, lines and string arrays.
// A string array is a mutable array created without retain callbacks: it does not retain its
// items; each item is a string created for it and owned through it, and its holder releases the
// lot with CFRelease_Array_and_contents. The splitting functions create such arrays (when given a
// null one) and append new strings to them.
// A separator set is a string whose characters separate words; a character 0 in it never does.
// A carriage-return word list is a handle of bytes without terminator, words separated by 13.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

// Words and lines.
// From position on, skips separators and returns the word behind them as a new string (null when
// none remains); position moves just behind the word and separator receives the character that
// ended it (0 at the end of the text). A null set makes the rest of the text one word.
CFStringRef CFString__Get_Next_Word(CFIndex& position, CFStringRef text, CFStringRef separators, UniChar& separator);
// The n-th word, counted from 1, as a new string; null when n < 1 or there are fewer words.
CFStringRef CFString__Get_Nth_Word(SInt32 n, CFStringRef text, CFStringRef separators, UniChar& separator);
// Cuts text at every separator and appends the non-empty parts as new strings (the whole text for
// a null set). Returns 0.
SInt32 CFString__Break_CFString_into_an_Array_of_lines(CFStringRef text, CFMutableArrayRef& lines,
                                                       CFStringRef separators);
// The same, but an empty part before a separator is appended as a copy of placeholder, so that
// columns keep their places; an empty last part is not appended. Returns 0.
SInt32 CFString__Break_CFString_into_an_Array_of_lines_1402(CFStringRef text, CFMutableArrayRef& lines,
                                                            CFStringRef separators, CFStringRef placeholder);
// For every occurrence of word (exact case), appends the text from the end of the previous
// occurrence up to and including this one, as a new mutable string; the text behind the last
// occurrence is not appended. Nothing for a null or empty text or word. Returns 0.
SInt32 CFString__Break_CFString_into_an_Array_of_lines_with_WORD(CFStringRef text, CFMutableArrayRef& lines,
                                                                 CFStringRef word);

// String arrays.
// Releases every item and the array and nulls the reference; nothing for null. Returns 0.
SInt32 CFRelease_Array_and_contents(CFMutableArrayRef& array);
SInt32 CFRelease_Array_and_contents(CFArrayRef& array);
SInt32 CFArray__Release_Array_and_contents(CFMutableArrayRef& array);
SInt32 CFArray__Release_Array_and_contents(CFArrayRef& array);
// A new string array holding an immutable copy of every non-null item, in order; null for null.
CFMutableArrayRef CFArray__Create_Copy_cfStrs(CFArrayRef array);
// Keeps the first of every group of equal items, releasing the others; order kept. Returns 0.
SInt32 CFArray__Remove_duplicate_Items(CFMutableArrayRef array);
// Longest first (null items count as length 0). Returns 0.
SInt32 CFArray__Sort_Items_by_Length(CFMutableArrayRef array);
SInt32 CFArray__Reverse_Order(CFMutableArrayRef array);   // 0
// Ascending by string comparison with the kCFCompare options. Returns 0.
SInt32 CFArray__Sort_Items_Alphabetically(CFMutableArrayRef array, CFOptionFlags options);
// index = the position of the smallest item among from..to (the first of equals), also returned;
// -1 for a null array or negative from, -2 when to is not below the count, from when to < from.
CFIndex CFString__Array_Sort_Alphabetically_Get_Smallest_Value(CFArrayRef array, CFIndex from, CFIndex to,
                                                               CFIndex& index, CFOptionFlags options);
// Replaces every item by a mutable copy without leading and trailing white space. -1 for null, else 0.
SInt32 CFString__TrimWhiteSpace_for_all_items_in_Array(CFMutableArrayRef array);
// Lists the items on the diagnostic console (position, text, length), the title framed by lines.
void Show__CFArray_(CFArrayRef array);
void Show__CFArray_(CFStringRef title, CFArrayRef array);

// Carriage-return word lists.
// The number of carriage returns, plus one when the last byte is not one; 0 when empty.
SInt32 Get_The_Total_Number_CR_separated_words_in_cStr_Handle(Handle h);
// 1 when a non-empty word equals s exactly; 0 otherwise and for handles over 1,000,000 bytes.
SInt32 Is_pStr_in_cStr_Handle_separated_by_CRs(ConstStr255Param s, Handle h);
// out = the n-th word (from 1, empty words counted), cut to 255 characters; start and end = the
// offsets of its first byte and of the carriage return or last byte that ends it. out is empty
// (start and end -1) when there is no such word. Returns 0.
SInt32 Get_Nth_WORD_as_pStr_in_CR_separated_words_in_cStr_Handle(SInt32 n, Handle h, StringPtr out, long& start,
                                                                 long& end);
