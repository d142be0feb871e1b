// Small operations on Core Foundation and Cocoa strings: tests for characters and substrings,
// character edits of mutable strings, cutting, substrings, find and replace, unique id strings,
// and running commands whose output comes back as a string.
// A character is one UTF-16 code unit; positions are 0-based. A "set" is a string whose
// characters are its members. Compare options are the kCFCompare flags (0 exact, 1 ignoring case).
// Tests give 1 or 0, and 0 for a null string. Functions named Create hand a new string to the
// caller, who releases it; Cocoa results are autoreleased. No state: any thread, on strings that
// the thread owns.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Tests.
SInt32 CFString__Find(CFStringRef string, CFStringRef search, CFOptionFlags options);
SInt32 CFString__Equal(CFStringRef a, CFStringRef b, CFOptionFlags options);
// The search ignores case when case_sensitive is 0.
SInt32 CFString__Is_CFString_in_CFString(CFStringRef search, CFStringRef string, SInt32 case_sensitive);
// Compares the first n characters, n being the shorter length: "ab" begins with "abc" as well,
// and anything begins with "".
SInt32 CFString__Begins_with(CFStringRef string, CFStringRef prefix);
SInt32 CFString__Does_String_begin_with(CFStringRef string, CFStringRef prefix);
// c when it occurs in string, else 0.
UniChar CFString__Is_Char_in_CFString(UniChar c, CFStringRef string);
// The first character of string (in string order) that is in set, or 0.
UniChar CFString__Is_Char_in_CFString(CFStringRef string, CFStringRef set);
// 1 when every character of string is in set; 0 when either is null or empty.
SInt32 CFString__Does_string_only_contain(CFStringRef string, CFStringRef set);
CFIndex CFString__Count_Chars_of_this_Type(CFStringRef string, UniChar c);
// 1 when the string is not empty and every character is c.
SInt32 All_Characters_Are(CFStringRef string, UniChar c);
// Position of the last c, or -1.
CFIndex CFString__Get_last_position_of_Char_in_CFString(UniChar c, CFStringRef string);
// out = the last character and 0; out = 0 and -1 for a null or empty string.
SInt32 CFString__Get_last_Char_in_CFString(CFStringRef string, UniChar& out);
// 1 when search occurs in string (exact).
SInt32 ROZevaza_rintains(CFStringRef string, CFStringRef search);
SInt32 NSString__is_first_char(CFStringRef string, UniChar c);
SInt32 NSString__is_last_char(CFStringRef string, UniChar c);
// The number of leading (trailing) characters equal to c; 0 when every character is c.
CFIndex NSString__count_characters_at_start(CFStringRef string, UniChar c);
CFIndex NSString__count_characters_at_end(CFStringRef string, UniChar c);
CFIndex NSString__find_last_position_of_character(CFStringRef string, UniChar c);
// The first position from `from` on whose character is in set; the last one at `from` or before.
// -1 when there is none, for a null string, or when from lies outside the string.
CFIndex NSString__Get_Position_of_NEXT_Character(CFStringRef string, CFIndex from, CFStringRef set);
CFIndex NSString__Get_Position_of_PREVIOUS_Character(CFStringRef string, CFIndex from, CFStringRef set);

// Edits of mutable strings. Results: 0 done, -1 null string, -2 empty string, as each says.
SInt32 CFString__Delete_First_Char(CFMutableStringRef string);   // -1 for null or empty
SInt32 CFString__Delete_last_char(CFMutableStringRef string);    // -1 for null or empty
// Nothing unless 0 <= position < length.
void CFString__Delete_Character_at_position(CFMutableStringRef string, CFIndex position);
void CFString__Delete_Character(CFMutableStringRef string, UniChar c);
// Deletes every c, at most 1,000,000 of them.
void Strip_Char_from_cfStr(CFMutableStringRef string, UniChar c);
// Deletes leading characters that are in set (never a character 0), at most 10,000.
void CFString__Delete_Characters_from_Start(CFMutableStringRef string, CFStringRef set);
// Every from becomes to; returns how many.
CFIndex CFString__Replace_Character(CFMutableStringRef string, UniChar from, UniChar to);
// Every from becomes to, then every character 0 goes (so to = 0 deletes every from). -1, -2, 0.
SInt32 CFString__Swap_Chars(CFMutableStringRef string, UniChar from, UniChar to);
// Every character not in keep becomes c (all of them for an empty or null keep). -1, -2, 0.
SInt32 CFString__Replace_all_characters_with_char_except_for(CFMutableStringRef string, UniChar c, CFStringRef keep);
// Deletes everything from position n on when 0 <= n < length. 0.
SInt32 CFString__Limit_cfMut_Length(CFMutableStringRef string, CFIndex n);
// When longer than n (n >= 0): cut to n characters, then suffix (when not null) appended. 0.
SInt32 CFString__Limit_cfMut_Length(CFMutableStringRef string, CFIndex n, CFStringRef suffix);
SInt32 CFString__Clear_Contents(CFMutableStringRef string);   // -1 for null
// "Game [12]" becomes "Game " (the space stays); only digits between the brackets, at least one.
// -1 for null, else 0.
SInt32 CFString__Removed_Bracketed_version_number_from_end_of_string__707(CFMutableStringRef string);
// Replaces every occurrence; the count, 0 when any argument is null.
CFIndex CFString__Find_and_Replace(CFMutableStringRef string, CFStringRef find, CFStringRef replacement,
                                   CFOptionFlags options);
// The same on an immutable string: string is released and replaced by a new string holding the
// result. Nothing changes (and 0) when any argument is null.
CFIndex CFString__Find_and_Replace_in_non_mutable_string(CFStringRef& string, CFStringRef find,
                                                         CFStringRef replacement, CFOptionFlags options);

// New strings.
// Characters first..last inclusive (last lowered to length - 1); null for a null or empty string,
// a negative position or last < first.
CFMutableStringRef CFString__Create_with_SubString(CFStringRef string, CFIndex first, CFIndex last);
// Autoreleased mutable copy; empty for null.
NSMutableString* NSString__Create_Mutable_Copy(CFStringRef string);
// A new random identifier, "8-4-4-4-12" upper-case hexadecimal digits (36 characters),
// autoreleased; null only when the system gives no random bytes.
NSString* Unique_ID_ns();
NSString* unique_ID();

// Cocoa mutable string edits; nothing for null.
void NSString__Append_Char(NSMutableString* string, UniChar c);
// Inserts c before the character at position when 0 <= position < length (never appends).
void NSString__Insert_char(NSMutableString* string, UniChar c, CFIndex position);
void NSString__delete_Char(NSMutableString* string, UniChar c);
// Deletes c from the end while the last character is c.
void NSString__delete_Char_from_end(NSMutableString* string, UniChar c);
// Swaps the characters at a and b, each clamped to 0 .. length - 1.
void NSString__Swap_Chars(NSMutableString* string, CFIndex a, CFIndex b);
// Replaces every occurrence of find, ignoring case. -1 for a null string or replacement, else 0.
SInt32 NSString__Find_and_Replace(NSMutableString* string, CFStringRef find, CFStringRef replacement);

// Commands. A command is a program and its arguments separated by blanks; single quotes, double
// quotes and backslashes group and escape as in a shell, but no shell runs it and nothing is
// expanded. A command holding an unquoted |, &, ;, <, >, (, ), $, ` or line break, an unbalanced
// quote or no program is refused (developer error log). The command ends at its first character
// beyond U+00FF. Output beyond 16 MB is dropped and a command is stopped after 120 seconds.
// Both block until the command ends; UNIX__get_CFString mutes the console meanwhile (main thread).
// -1 for a null, empty or refused command, else 0 (the exit status is not looked at).
SInt32 UNIX__send_command_to_system(CFStringRef command);
// New string (the caller releases it) with the command's standard output read as UTF-8; empty
// when the command is refused, cannot run or writes nothing.
CFMutableStringRef UNIX__get_CFString(CFStringRef command);
// The position of the first character that is not an ASCII digit; 0 when there is none.
CFIndex NSString__get_pos_of_first_non_numerical_character(CFStringRef string);
