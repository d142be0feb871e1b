// Font families by name: the font numbers of quickdraw.h for the names of the installed families,
// and the family that the system font number draws with. Without a GUI application no family is
// installed. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"

// The font number of the family of that name, case ignored: the classic numbers for "Geneva",
// "Monaco", "Times", "Helvetica" and "Courier", otherwise the number of an installed family, from
// 1025 to 16383 and the same for the same name while the same families are installed; 0 for a
// name that names no family here.
SInt16 FMGetFontFamilyFromName(CFStringRef name);
void GetFNum(ConstStr255Param name, SInt16* familyID);   // the name in Mac Roman; 0 when none

// The names of the installed families in alphabetical order: a new array the caller releases.
CFArrayRef CopyAvailableFontFamilyNames();

// The family that the system font (kFontIDSystem) draws with: 0, the desktop's font, until another
// font number is set. Setting kFontIDSystem or a number that names no font restores the desktop's.
SInt16 LMGetSysFontFam();
void LMSetSysFontFam(SInt16 font);

// The name of the family that the font number draws with: a new string, null when the number names
// no font here.
CFStringRef CopyFontFamilyDisplayName(SInt16 font);
