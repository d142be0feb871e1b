// Small text and path services of the newer windows: clock times, byte counts, plain decimals,
// byte strings as Cocoa strings, temporary file names, free space with a safety margin, folder
// containment, legal file names, whole-string patterns, search in sorted name lists and deep copies
// of property lists. No state;
// strings are new autoreleased ones unless said otherwise. Any thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"

// "HH:MM:SS" of the seconds truncated (hours not capped), or "--:--:--" when the maximum is
// positive and the seconds reach that many hours.
NSString* q_time_maximum_hours(double seconds, SInt32 maximumHours);
// "%d B" up to 10,239 bytes, then "%d KB" (÷ 1,000) below 10 × 1,024², "%d MB" (÷ 1,000,000) below
// 10 × 1,024³, else "%d GB" (÷ 1,000,000,000).
NSString* q_bytes(UInt64 bytes);
// The value with at most seven decimals, "." as separator and no grouping, whatever the locale.
NSString* q_display_double(double value);

// A fresh path in the temporary folder, named "GZ_" and a unique part, with the extension after a
// dot; the file is not created.
NSString* q_PATH_temp_with_extension(CFStringRef extension);
// Free bytes on the volume of the path's parent folder; with the margin, less a tenth of the
// volume's size, capped at 2 GiB from 20 GiB on the system volume and at 200 MiB above
// 2,097,151,999 bytes on others, and never below 0. -1 (logged) when the folder cannot be read.
SInt64 q_PATH_free_space_using_safety_margin(CFStringRef path, bool useMargin);
// true when the path lies inside the folder (components compared exactly); false for the folder
// itself, a shorter path, or an empty folder (logged).
bool q_PATH_subfolder_of(CFStringRef path, CFStringRef folder);
// The POSIX path of the reference (autoreleased); nil when it has none.
NSString* q_PATH_from_FSRef(FSRef ref);
// true with *ref naming the item at the path; false (logged) when it cannot be made.
bool q_PATH_convert_to_fsref(CFStringRef path, FSRef* ref);
// The name without the characters illegal in file names (g_ILLEGAL_CHARACTERS_for_file_names_cfStr).
NSString* kq_stringByRemovingIllegalFilenameCharacters(CFStringRef name);

// The byte string as ASCII text; nil when a byte is above 127.
NSString* q_pascal(ConstStr255Param text);
// A new 256-byte byte string in Mac Roman, freed by the caller with free; null when the text does
// not fit in 255 bytes or does not convert.
StringPtr q_create_pascal(CFStringRef text);
// true when the whole text matches the pattern (STR__regular_expression_compare); false for nil.
bool q_equals_reg_exp(CFStringRef text, CFStringRef pattern);

// The numeric host text of an IPv4 or IPv6 socket address (autoreleased); nil (logged) for another
// family or when it cannot be had.
NSString* q_address(const struct sockaddr* address);
// This machine's primary hardware address as twelve lower-case hexadecimal digits (autoreleased);
// nil without one.
NSString* q_short_mac_address();
// The text broken into HTML lines of at most maxCharacters: each piece ends after the last label
// separator (U+25B6) within the line, else its last white space, else the character after the
// line; pieces are escaped for XML and joined by "<br>".
NSString* iphone_html_title(CFStringRef text, CFIndex maxCharacters);

// The case-insensitive order of two strings; 0 (logged) when either is missing.
CFComparisonResult sort_strings_alphabetically(CFStringRef a, CFStringRef b);
// The index of the string in the array sorted by sort_strings_alphabetically, found by bisection;
// where it would be inserted when absent.
CFIndex find_string(CFArrayRef sorted, CFStringRef text);

// New property-list copies, the caller's: every container and leaf mutable, or all immutable.
// Null for null.
CFMutableArrayRef deep_mutableCopy(CFArrayRef array);
CFMutableDictionaryRef deep_mutableCopy(CFDictionaryRef dictionary);
CFArrayRef deep_copy(CFArrayRef array);
