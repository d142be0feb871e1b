// The import of a pasted play-by-play table: the conversion of the event, points and substitution
// rows into imported items (a row per player with his events, a row "<player> *" with his stretches
// on court, the points rows), and the item writers with their bounds test. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

class generic_IMPORT_class;

// The clipboard's text cleaned, sorted into rows, converted and copied into the front timeline
// (made when none is open, once rows were found). 0 on success and when the clipboard held nothing
// to import (told, and no timeline made), else the writing step's result.
SInt32 NBA_Play_By_Play__Import();
// The text of a paste, imported as the clipboard's would be: the same results.
SInt32 NBA_Play_By_Play__Import_Text(CFStringRef text);

// New items (the caller destroys them) from the three row lists. 0.
SInt32 NBA_Play_By_Play__Convert_CFArray_to_Import_Class(CFArrayRef points, CFArrayRef substitutions,
                                                         CFArrayRef events, generic_IMPORT_class*& items);
// The same items from the rows of a cleaned text, read in place: 0, or 1 (no items) when it has
// none, as NBA_Play_By_Play__Convert_to_CFArray says.
SInt32 NBA_Play_By_Play__Convert_to_Import_Class(CFStringRef text, generic_IMPORT_class*& items);
// The clock value of a time text: 720 minus the seconds it shows (tenths ignored), raised to the
// lead time; -999 for a null text, 720 for a text of another length. 0.
SInt32 NBA_Play_By_Play__Convert_time_string_to_long(CFStringRef text, long& clock);

// Fill the item at the index (timeline number 0, copies of name and labels). An index outside the
// list fills nothing and writes a log line. 0.
SInt32 NBA_Play_By_Play__Add_single_instance_to_import_class(SInt32 colour, CFStringRef name, long start, long end,
                                                             CFArrayRef labels, SInt32 index,
                                                             generic_IMPORT_class* items);
SInt32 XOS__Add_single_instance_to_import_class(SInt32 colour, CFStringRef name, double start, double end,
                                                CFArrayRef labels, SInt32 index, generic_IMPORT_class* items);

// Player lists, names compared ignoring case. 0 each.
SInt32 AddNameToArrayIfNotThere(CFStringRef name, CFMutableArrayRef list);
SInt32 RemoveNameFromArrayIfThere(CFStringRef name, CFMutableArrayRef list);
// The first pair of the name: its time (0 for none) into time, and the pair removed; time unchanged
// without one.
SInt32 DoesPlayerHavePreviousOffTime(CFStringRef name, CFMutableArrayRef names, CFMutableArrayRef times, long& time);
SInt32 RecordPlayerLastOnField(CFStringRef name, CFMutableArrayRef names, CFMutableArrayRef times, long time);
// An item "<name> *" from each recorded entry to the end of the period; both lists emptied.
SInt32 FinishUpPlayersOnFieldForPeriod(long period, CFMutableArrayRef names, CFMutableArrayRef times,
                                       SInt32& index, generic_IMPORT_class* items, SInt32 colour);
