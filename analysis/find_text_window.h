// Finding text in spreadsheets: a query of words and quoted phrases, with the keywords "<AND>" and
// "<NOT>" (in the interface language), is found in the searchable cells of every open sheet; the
// words found are coloured and their cells marked for play. The find text dialog asks for the query
// and its options; the results go into a new sheet or each sheet shows its next marked cell.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"

#include <string>
#include <vector>

// One word of a parsed query; the sheets set its state and group (0 at creation).
struct Parsed_Words_class {
    SInt32 state = 0;
    SInt32 group = 0;
    CFRef<CFStringRef> word;
};

// The words of the query in order: separated by spaces and control characters, a double-quoted
// phrase one word (its quotes left out; an unclosed quote runs to the end).
std::vector<Parsed_Words_class> Parse_Find_String(const std::u16string& text);
// The keywords set apart: a blank before and after each where no separator stands.
std::u16string FIND_TEXT__Pad_Keywords(std::u16string text);

struct FindTextOptions {
    RGBColor colour{60000, 0, 0};
    bool generate_results = false;
    bool case_sensitive = false;
    bool whole_word = false;
    bool underline = true;
    bool bold = true;
    bool auto_clear = true;
    SInt32 rows_before = 0;   // 0..20
    SInt32 rows_after = 0;
};

// Finds the query in every open sheet, front to back. With results, the marked rows of each sheet
// (widened by the rows before and after) are copied into one new sheet of its kind, whose columns
// are then not searched; otherwise each sheet shows its next marked cell. The number of rows found;
// "No text found." when none.
SInt32 FIND_TEXT__Do_FIND(const std::u16string& query, const FindTextOptions& options);
// The marks of finding taken off every sheet (underline and bold as the options put them).
void FIND_TEXT__Clear_Colour_from_all_spreadsheets(const FindTextOptions& options);
// The find text dialog: the query and the options, kept from one find to the next; "Find" runs it.
void Create_new_Find_Text_Window();
