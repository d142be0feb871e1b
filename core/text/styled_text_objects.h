// Plain functions on styled text objects: single-line objects, copying styled contents from one
// object to another, reading and writing the text as byte strings (in the interface language's
// encoding), strings or numbers, styles, colours and sizes, and output texts that reports fill by
// appending text, numbers, pictures and separator bars. Offsets count UTF-16 units from 0; a null
// object gets the neutral answer of each function. Main thread.
#pragma once

#include "core/pictures.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string_view>

// Style bits of the faces: bold, italic, underline.
inline constexpr UInt8 kTXNStyleBold = 1;
inline constexpr UInt8 kTXNStyleItalic = 2;
inline constexpr UInt8 kTXNStyleUnderline = 4;

// A new single-line object placed in the rectangle inset by 2 × inset across and inset down, its
// focus off and its background white; null past the live-object limit.
TXNObject TXN_Create_Simple_Single_Line_Object(WindowRef window, CGRect rect, SInt32 inset);
// Gives the object the keyboard focus (true) or takes it away; only a change of the object's focus
// state reaches the text engine. Nothing for a null object. 0.
SInt32 TXNFocus_(TXNObject object, bool focused);
// 1 while the object has the keyboard focus, else 0 (also for null).
SInt32 Is_TXNObject_Focused(TXNObject object);
// Attaches the object to the window (null: detaches it): -1 for a null object, 0 when it is
// attached there already, -2 without any change while the object has the keyboard focus (a focused
// object never moves between windows), else 0 once attached.
SInt32 TXNAttachObjectToWindowRef_(TXNObject object, WindowRef window);
// Makes the object draw into the context when a draw is given none; a focused object loses its
// focus first. 0; -1 for a null context, -2 for a null object.
SInt32 TXNAttachObjectTo__CGContextRef(TXNObject object, CGContextRef context);
// Switches spell checking (and the font commands that go with it) on or off, leaving the other
// commands as they were. 0, 0 for null, or the text engine's error.
SInt32 TXN_Spelling_turn_on_off(TXNObject object, bool on);
// Deletes every line break that follows another, and one at the start or the end of the text, in
// place (styles move with the text). 0.
SInt32 TXN_Delete_Zero_Length_Lines(TXNObject object);
// The words: runs of characters that are neither a space nor a control character (below 14). 0 for
// null.
SInt32 TXN_Count_Words(TXNObject object);
SInt32 TXN_Count_Words(std::u16string_view text);

// Appends the source's units start..end to the destination with their styles and pictures. A
// negative start or end starts at 0; an end of 0 or past the text ends at the text's end, a
// negative one copies nothing. Nothing for a null object. 0.
SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination, long start, long end);
// The same for the whole source text.
SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination);
// 1 for the data types "PICT", "TEXT", "moov", "snd " and "utxt", else 0.
SInt32 TXN_ALLOWED_Data_Type(OSType type);

// Replaces the whole text: 0; -1 null object, -2 null string, -3 empty string (text kept).
SInt32 Copy_CFStringRef_to_TXNObject(CFStringRef text, TXNObject object);
// Replaces the whole text, or the selection, with the byte string: 0, -1 for a null object.
SInt32 TXN_Set_Object_to_pStr(TXNObject object, ConstStr255Param text);
SInt32 TXN_Set_Object_Selection_to_pStr(TXNObject object, ConstStr255Param text);
// out = the whole text as a byte string: 0 (empty for an empty object); -1 with an empty string for
// a null object or a text that does not convert.
SInt32 Get_pStr_from_TXNObject(TXNObject object, StringPtr out);
// A new string of the whole text (the caller releases it), or null.
CFStringRef Get_CFString_from_TXNObject(TXNObject object);
// The older range form: the text of start..end (from start to the end of the text when start >=
// end), each picture a space; logged as replaced by the _v2 form. *error is 0.
CFStringRef Get_CFString_from_TXNObject(TXNObject object, long start, long end, OSStatus* error);
// The same, the form that replaces it.
CFMutableStringRef Get_CFString_from_TXNObject_v2(TXNObject object, long start, long end, OSStatus* error);
// A new string of the whole text as the _v2 form reads it, each picture a space (the caller
// releases it); null for a null object.
CFStringRef Copy_TXNObject_to_CFStringRef(TXNObject object);
// A new string of the selection; null when nothing is selected or it ends at 0.
CFStringRef TXN_Copy_selected_text_as_CFString(TXNObject object);
// The selection's offsets (both 0 for a null object). 0.
SInt32 TXN_Get_selection_Range(TXNObject object, long* start, long* end);
// The unit at the position; 0 outside the text.
UniChar TXN_Get_Char(TXNObject object, long position);
// The whole text read as a number; 0 for a null object or no text.
double Get_double_from_TXNObject(TXNObject object);
// Deletes the character at the position when it lies in the text. 0.
SInt32 TXN_Delete_Char(TXNObject object, long position);
// Deletes all the text of a non-empty object. 0.
SInt32 TXN_Clear_Object_Safely(TXNObject object);

// Styles: the one-argument forms style the text appended next; the range forms limit the end to
// the text and the start to the end. 0, -1 for a null object.
SInt32 TXN_Set_Text_Style(TXNObject object, UInt8 style);
SInt32 TXN_Set_Text_Style(TXNObject object, UInt8 style, long start, long end);
// 1 when any part of the text has any of the style bits, else 0.
SInt32 TXN_Contains_style(TXNObject object, UInt8 style);
// The style bits at the range's start; 0 for an empty range.
UInt8 TXN_Get_First_Style_in_Range(TXNObject object, long start, long end);
// The font of the range (the font number of the older drawing code): the end limited to the text,
// the start to at most the end, a negative offset meaning the end of the text. The whole text
// (also of an empty object) takes the font with the text added to it later; another empty range
// sets the font of the text inserted there next. 0; -1 for a null object.
SInt32 TXN_Set_Text_Font(TXNObject object, SInt16 font, long start, long end);
SInt32 TXN_Set_Text_Colour(TXNObject object, const RGBColor& colour);
SInt32 TXN_Set_Text_Colour_for_all(TXNObject object, const RGBColor& colour);
SInt32 TXN_Set_Text_Colour(TXNObject object, const RGBColor& colour, long start, long end);
// The size of the text in points (the object has one size).
SInt32 TXN_Set_Text_Size(TXNObject object, double points);
// The width in whole pixels of the last line laid out at the object's view width; 0 for an empty
// or null object.
SInt32 TXN_Get_length_of_last_line(TXNObject object);

// Output texts. Appends at the end: the string (0; -1 null object, -2 null string, -3 empty
// string), the byte string, the number in decimal.
SInt32 TXN_Print(TXNObject object, CFStringRef text);
SInt32 TXN_Print(TXNObject object, ConstStr255Param text);
SInt32 TXN_Print(TXNObject object, SInt32 number);
// Replaces the selection with the picture (0; -1 for a null object). Pictures are kept as pixels,
// so both forms are bitmaps.
SInt32 TXN_Print_Picture(TXNObject object, PicHandle picture, SInt32 asBitmap);
// Appends the separator: a light grey bar 2,000 × 5 pixels. 0; -1 for a null object.
SInt32 TXN_Print_Separator(TXNObject object);
// Ends a report: a carriage return and a space, then the separator.
void TXN_FinishUp_OUTPUT(TXNObject object);
