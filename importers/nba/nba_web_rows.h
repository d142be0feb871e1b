// The pasted play-by-play table of one basketball game from the league's web page: the importer's
// settings, the cleaning of the pasted text and its sorting into event, points and substitution
// rows, each carrying its game-clock text (before or after it), with "change_period" between the
// periods; and the copy of imported items into the front timeline. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class generic_IMPORT_class;

// Settings, kept in the application preferences under their own names as decimal texts.
extern long g_NBA_Play_By_Play_Import_lead_time;       // 2: seconds before the event
extern long g_NBA_Play_By_Play_Import_lag_time;        // 5: seconds after it
extern long g_NBA_Play_By_Play__Adjust_for_revised_time;  // 0: game times through the front timeline
// Reads the three (a missing key gives the default, a text that is no number 0); writes one.
void NBA_Play_By_Play__Read_Settings();
void NBA_Play_By_Play__Store_Setting(CFStringRef key, long value);

// Cell boundaries become line ends, spaces are tidied and a label glued to its word gets a space
// after its colon. 0, or 1 for a null or too short text (with a message for a text that exists).
SInt32 NBA_Play_By_Play__Clean_String(CFMutableStringRef text);
// The three row lists of a cleaned text (each made empty when null): 0 when a row was found, else 1.
SInt32 NBA_Play_By_Play__Convert_to_CFArray(CFStringRef text, CFMutableArrayRef& substitutions,
                                            CFMutableArrayRef& points, CFMutableArrayRef& events);
// The items added to their timelines, the front timeline tidied and its rows sorted by name and
// colour, the timeline windows staggered: 0, or -1 for null items. The name is not used.
SInt32 NBA_Play_By_Play__Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* items, CFStringRef name);

// Line tests.
bool IsStringTime(CFStringRef text);               // D:DD, DD:DD or DD:DD.x
bool IsStringSubstitutionRow(CFStringRef text);
bool IsStringPeriodChange(CFStringRef text);       // "End of ..."
bool IsStringAssistRow(CFStringRef text);          // "Assist:..."
bool IsStringNullRow(CFStringRef text);            // longer than one character
// -1 when the line before the index is a time text, else +1 when the line after it is, else 0.
SInt32 WhichSideIsStringTime(CFArrayRef lines, CFIndex index);

SInt32 LongToString(CFStringRef& out, long number);   // a new decimal text; 0
SInt32 StringToLong(CFStringRef text, long& out);      // 0 for a null text; 0

// The same on UTF-16 texts, for the conversion of the rows.
namespace nba_web {
using Text = std::u16string;
using Lines = std::vector<Text>;
bool isTime(std::u16string_view text);
bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
// Split at single spaces (empty words kept).
Lines words(std::u16string_view text);
Text textOf(CFStringRef text);
CFRef<CFStringRef> stringOf(std::u16string_view text);
Lines linesOf(CFArrayRef array);

// A row found in a cleaned text: "change_period", one piece of the text, or two joined by a space;
// where the pieces are in the text, sixteen bytes.
struct RowText {
    std::uint32_t firstAt = 0;
    std::uint32_t firstSize = 0;
    std::uint32_t secondAt = 0;
    std::uint32_t secondSize = 0;
    bool joined = false;
    bool periodChange = false;
};

// The rows of a cleaned text (as NBA_Play_By_Play__Convert_to_CFArray gives them), kept as where
// they are in it in place of copies; found when one was.
struct Rows {
    std::u16string_view text;
    std::vector<RowText> substitutions;
    std::vector<RowText> points;
    std::vector<RowText> events;
    bool found = false;

    // A row of one piece, or of two joined; both views into the text.
    RowText row(std::u16string_view first) const;
    RowText row(std::u16string_view first, std::u16string_view second) const;
    // The row's text: a view into the text, or the pieces joined in the scratch.
    std::u16string_view textOf(const RowText& row, Text& scratch) const;
};
Rows rowsOf(std::u16string_view cleaned);
}  // namespace nba_web
