// The application font of the older drawing code (a family name and its font number), the system
// font family, and font families by name and number. Font numbers are the platform's font family
// numbers. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// The name of the application font (owned, null at start); its number is FONT__g_PREFERENCE_Font_Type.
extern CFStringRef FONT__g_PREFERENCE_font_name_cf;

// Whether a font family of that name exists here (a nonzero family number).
SInt32 Does_font_exist(ConstStr255Param name);

// Does nothing; 0.
SInt32 Set_System_Fonts();
// Makes a real font of that number at 12 points the system font family: 0, else -1.
SInt32 Set_System_Font(SInt16 font);
// Makes the family of that name the system font family: 0, else -1 with a console line.
SInt32 Set_System_Font(ConstStr255Param name);

// The first available family, in order, whose font number is the number: a new autoreleased name,
// nil when none.
NSString* FONT__Get_font_name_for_Carbon_Font_number(long font);

// Clears the application font's name; for a name, makes its family the application font, or the
// 12-point system font's family when no family has that name. A null name keeps the number. 0.
SInt32 FONT__Set_application_font_using_font_name(CFStringRef name);
