// Text at the pen of the current QuickDraw port, as the older windows draw it: byte strings (in
// the interface language's encoding), strings and numbers drawn with their first baseline at the
// pen, which moves on by what was drawn; widths in the port's font; shortening to a width.
// Drawing and measuring run on the main thread only: elsewhere they draw nothing and answer 0.
// A context, where given, is drawn into instead of the port, at the pen's coordinates.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"

#include <functional>
#include <string>
#include <string_view>

// Drawing at the pen. The advance is the horizontal distance drawn; a text that wraps or holds
// line breaks also moves the pen down to its last line.
SInt32 Print_cfString(CFStringRef text, CGContextRef context);
SInt32 Print_cfString(CFStringRef text);
void Print(CFStringRef text);
SInt32 Print_pStr(ConstStr255Param text);
SInt32 Print_Anti_Aliased(ConstStr255Param text);
void Print(ConstStr255Param text);
void DrawString_(ConstStr255Param text);
// -1 for a null context.
SInt32 Print_pStr(ConstStr255Param text, CGContextRef context);
// At most 255 characters.
void Print(const char* text);
// The handle's bytes as they are.
void Print(Handle text);
void PrintLong(long n);
void Print(long n);
// Nothing for a null context.
void Print_Long(long n, CGContextRef context);
// x with the decimals, right-aligned in a field of (digits + decimals) widths of "0" from the pen,
// never left of the pen; "invalid" for a value that is not a number.
void Print_Fl(double x, SInt32 digits, SInt32 decimals);
void Print(double x, SInt32 digits, SInt32 decimals);
// HH:MM:SS:hh.
void Print_Time(double seconds);
// Ends the text at x, over the background colour.
void Print_Right_Flush(ConstStr255Param text, SInt16 x);
// Erase the box the text takes (ascent above to descent below the pen) with the background colour
// and draw the text; the box, empty for an empty text.
Rect Print_Anti_Aliased_with_background_paint(ConstStr255Param text);
Rect Print_Anti_Aliased_with_background_paint(long n);
Rect Print_Anti_Aliased_with_background_paint(double x, SInt32 decimals);
// One line, over the background colour; the box, empty for null.
Rect Print_cfStr_with_background_paint(CFStringRef text);
// One line centred on the point. Returns 0.
SInt32 Print_centred(Point centre, CFStringRef text);
void Draw_String_Centered_At(ConstStr255Param text, SInt16 x, SInt16 y);
// Turned by the angle (degrees, anticlockwise) about the point; the square from the point with a
// side of twice the text's width, or an empty box at the point when the text does not convert.
Rect Draw_Text_Rotated(ConstStr255Param text, double angle, Point at);
Rect Draw_Text_Rotated(ConstStr255Param text, double angle, Point at, CGContextRef context);
// Stretched horizontally as a picture framed from the pen to 2,000 drawn into a frame whose right
// edge is 2,000 × factor; the pen moves on by the width × factor.
void DrawString_Stretched(ConstStr255Param text, double factor);
void Space(SInt32 n);
// Word-wrapped between the rectangle's left and right edges from the pen, carriage returns
// starting new lines; the rectangle's bottom is not enforced. out = the furthest pen (v and h
// apart) after each word.
void Draw_Text_in_Box(const Rect& box, ConstStr255Param text, Point& out);

// Measuring.
SInt32 StringWidth_cfStr(CFStringRef text, CGContextRef context);
SInt32 StringWidth_cfStr(CFStringRef text);
SInt32 StringWidth_Mut_cfStr(CFMutableStringRef text);
SInt32 StringWidth_pStr(ConstStr255Param text);
SInt32 StringWidth_pStr(ConstStr255Param text, CGContextRef context);
SInt32 StringWidth_Anti_Aliased(ConstStr255Param text);
SInt32 StringWidth_Anti_Aliased(ConstStr255Param text, CGContextRef context);
SInt32 StringWidth_Anti_Aliased(long n);
// The classic width of the decimal text.
SInt32 StringWidth(long n);
// Ascent + descent of the port's font.
SInt32 Font_Height();
SInt32 Does_font_exist(SInt16 font);
Rect Get_Surrounding_Text_Rect(SInt16 x, SInt16 y, ConstStr255Param text);
Rect Get_Surrounding_Text_Rect(SInt16 x, SInt16 y, CFStringRef text);
// out = the extent of the text wrapped in the rectangle's width; 0 with out empty for an empty
// text, -1 for null, else the text engine's status.
[[nodiscard]] OSStatus CFString__Get_Text_Rect(CFStringRef text, const Rect& in, Rect& out);

// When the text is wider than the maximum, characters come off its end (never below 2) until it
// and "..." fit, then up to three "." are added, each only while the text is still narrower than
// the maximum. widthOf gives a text's drawn width.
void Limit_Text_Length_To(std::string& text, double maxWidth, const std::function<double(std::string_view)>& widthOf);
// Shortening to a width in the port's font: characters come off the end (never below 2) until the
// text and "..." fit, then up to three "." are added while the text is narrower than the maximum.
void Limit_pString_Length_To(StringPtr text, SInt32 maxWidth);
// The same on a zero-terminated text handle, which grows by one for each "." added. Returns 0.
SInt32 Limit_Width_of_cHandString_To(Handle text, SInt32 maxWidth);
