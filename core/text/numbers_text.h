// Numbers and movie times as text, and back. Doubles are written in fixed notation with a given
// number of decimals (k; a negative k counts as 0), rounded as printf rounds, always with "." as
// the decimal point whatever the user's locale. Byte-string outputs are in the system encoding and
// keep the first 255 characters. Functions named Create or Copy, Long_to_CFString,
// Long_long_to_CFString and Double_to_cfStr hand a new string to the caller, who releases it;
// the NS forms return autoreleased strings. Parsers return 0 for unreadable text; only the time
// parsers report a rejected text. Nothing throws.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Doubles into byte strings.
void Double_to_pString_D(double x, SInt32 k, StringPtr d);
void Double_to_pString_G(double x, SInt32 k, StringPtr d);
// With strip non-zero: trailing spaces go, then, when the text holds a point, trailing zeros and a
// trailing point (12.500 -> 12.5, 12.000 -> 12, 1200 stays).
void Double_to_pString_G(double x, SInt32 k, StringPtr d, SInt32 strip);
// With k > 0 and strip non-zero trailing zeros go; a trailing point goes in any case.
void Double_to_pString_E(double x, SInt32 k, StringPtr d, SInt32 strip);
// x with k decimals, cut (not rounded) once a point has been met and the text holds `significant`
// significant digits; the integer part is never shortened (3.14159, 3, 5 -> 3.14).
void Double_to_pString_F_sig_places(double x, SInt32 significant, SInt32 k, SInt32 strip, StringPtr d);

// Doubles into Core Foundation and Cocoa strings.
// *out must be null on entry (logged otherwise, and *out is overwritten without being released).
void Double_to_cfStr(double x, SInt32 k, CFStringRef* out);
CFStringRef Double_to_cfStr(double x, SInt32 k);
// With k > 0 trailing zeros and then a trailing point are removed, never the last character.
CFMutableStringRef Double_to_cfStr_strip_training_zeros(double x, SInt32 k);
// k is clamped to 0..30.
NSMutableString* Double_to_NSMutableString(double x, SInt32 k);
// Append x with k decimals (stripped as Double_to_cfStr_strip_training_zeros when strip is
// non-zero); 0, or -1 for a null mutable string.
SInt32 CFString__Append_Double(CFMutableStringRef text, double x, SInt32 k, SInt32 strip);
SInt32 CFString__Append_Double(CFMutableStringRef text, double x, SInt32 k);

// Integers.
NSString* Long_to_NSString(long n);
CFStringRef Long_to_CFString(long n);
// *out = new string (what it held is not released); returns 0.
SInt32 Long_to_CFString(long n, CFStringRef* out);
CFStringRef Long_long_to_CFString(SInt64 n);
// 0, or -1 for a null mutable string.
SInt32 CFString__Append_Long(CFMutableStringRef text, long n);
SInt32 CFString__Append_Long_Long(CFMutableStringRef text, SInt64 n);
// Leading white space, a sign and digits up to the first other character; 0 when none or null.
// The 64-bit form saturates beyond its range.
long CFString_to_long(CFStringRef text);
SInt64 CFString_to_long_long(CFStringRef text);

// Movies named by number: QTMovie_to_CFStringRef gives a new string of the movie's address in
// decimal; CFStringRef_to_QTMovie gives the live movie of that number, null for a null string, text
// that is not a plain decimal number, or a number that names no live movie.
class QTMovie;
CFStringRef QTMovie_to_CFStringRef(const QTMovie* movie);
QTMovie* CFStringRef_to_QTMovie(CFStringRef text);

// Reading numbers: white space skipped, an optional sign, digits with "." as decimal point, up to
// the first other character; 0 for null, empty or unreadable text.
double pString_to_Double(ConstStr255Param s);
void pString_to_Double(ConstStr255Param s, double* out);
// Keeps only digits, "-" and "." ("12,5 kg" -> 125); 0 for null or empty.
double CFString__to_double_strip_non_numbers(CFStringRef text);
// The digit's value at the 0-based position, 0 for any other character or a null string; a
// position outside the string gives 0 and is logged.
SInt32 CFString__Get_Integer_Value_at_postion_in_string(CFStringRef text, CFIndex position);
// 1 when the string holds at least one digit and nothing but digits, ":" and "."; else 0.
SInt32 CFString__Is_CFString_a_Number(CFStringRef text);

// Times into text. Fractions are truncated: hundredths, or frames at 25 per second when
// g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS is set. Negative times count as 0. Hours keep all
// their digits: from 100 hours on, the text grows by one character per extra digit.
// Type 0: " HH:MM:SS.ff " (the hours take the leading space from 100 on); type 1: "HH:MM:SS:ff".
// Under the French interface every "." becomes ",".
void Get_Time_pString_from_seconds(double seconds, StringPtr d, SInt32 type);
// "HH:MM:SS.ff": frames non-zero counts frames at 25 per second, colon non-zero puts ":" for ".".
void Get_Time_pString_from_seconds(double seconds, StringPtr d, SInt32 frames, SInt32 colon);
// "HH:MM:SS.hh" with the hundredths rounded and carried; also written to the console.
void Get_Time_pString_from_seconds_v2(double seconds, StringPtr d);
void Get_Hours_Minutes_Seconds_Hundredths(double seconds, double* hours, double* minutes, double* secs,
                                          double* hundredths);
// "D HH MM SS " (days, then two-digit hours, minutes and whole seconds); returns 0.
SInt32 Get_DAYS_Hours_Minutes_Seconds_from_seconds(StringPtr d, double seconds);

// Time texts into seconds.
// "HH:MM:SS:hh" (exactly three ":"): *out = the seconds, result = the whole seconds; any other text
// gives *out = 0 and result 1.
SInt32 Get_seconds_from_Time_pString(ConstStr255Param s, double* out);
// "MM:SS": minutes * 60 + seconds. Longer texts are logged and read all the same.
double Get_seconds_from_Mins_Secs_Time_pString(ConstStr255Param s);
// Parts split at ":" and "." (empty ones skipped): hours, minutes, seconds, then a fraction of 1 to
// 3 digits. -1 (*out = 0) for a null or empty string, else 0.
SInt32 Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(CFStringRef text, double* out);
