// The NHL's play-by-play and shift (time-on-ice) reports copied from a web page as tab-separated
// text: the cleaning of the text, its events and shift rows, and the imported items they make
// (one timeline, or one per period). Every period is taken as 20 minutes. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <vector>

class generic_IMPORT_class;

using NHL_Fields = std::vector<std::u16string>;

// 1: all periods into one timeline; 2: one timeline per period.
extern SInt32 g_NHL_Number_Of_Timelines;

// A new string of the characters.
CFRef<CFStringRef> NHL_String(std::u16string_view text);
// Carriage returns for every line end of a text as the clipboard gives it (made in the text given).
std::u16string NHL_Report_Text(std::u16string clipboard);
// In place: NULs removed, no leading spaces, no runs of spaces, no space before a carriage return,
// and ": " for a colon followed by three characters of code 58 or more. 0; 1 for a text of fewer
// than 2 characters.
SInt32 NHL_Play_By_Play__Clean_String(std::u16string& text);
// Appends one array of fields per event: the line before a line that begins with a time, that
// line, and for a goal the line after it.
void NHL_Play_By_Play__Convert_to_CFArray(const std::u16string& text, std::vector<NHL_Fields>& events);
// One item per event; events of other than 7, 8 or 9 fields leave theirs empty.
void NHL_Play_By_Play__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& events,
                                                       std::unique_ptr<generic_IMPORT_class>& list);
// The events read straight into items, as the two steps above give them, without holding them:
// their number.
SInt32 NHL_Play_By_Play__Import_Events(const std::u16string& text, std::unique_ptr<generic_IMPORT_class>& list);
// Elapsed time "mm:ss" or "m:ss" (text after it ignored) to whole seconds; a result below 2, any
// other text included, becomes 2.
void NHL_Play_By_Play__Convert_time_string_to_long(const std::u16string& text, long& seconds);
// Appends the shift rows (6 fields) and player lines (1 field of 3 or 4 words), page headers
// dropped.
void NHL_Shift__Convert_to_CFArray(const std::u16string& text, std::vector<NHL_Fields>& rows);
// One item per row or line; player lines name the shifts that follow them and leave their item empty.
void NHL_Shift__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& rows,
                                                std::unique_ptr<generic_IMPORT_class>& list);
// The rows read straight into items, likewise: their number.
SInt32 NHL_Shift__Import_Rows(const std::u16string& text, std::unique_ptr<generic_IMPORT_class>& list);
