// Finding instances by the rows of the search window: each row's text is sought in the timeline's
// row names and in the visible text labels of its instances; the rows combine strictly from top to
// bottom by their operators (no precedence). Matching instances are flagged (search_highlight) and
// numbered in the order in which they first matched, then selected by the mode: the first match,
// the next match after the current selection (wrapping round), or all matches. A second run makes
// one movie of the matches of every open timeline. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

class Time_Line__;

enum class LegacySearchOperator { start, orRows, andRows, notRows, none };

enum : SInt32 {
    kLegacySearchSelectNothing = 0,
    kLegacySearchFirst = 1,
    kLegacySearchNext = 2,
    kLegacySearchAll = 3,
};

struct LegacySearchRequest {
    std::vector<CFRef<CFStringRef>> rows;            // the texts of the rows, top to bottom
    std::vector<LegacySearchOperator> operators;     // one per row; the first row's is start
    bool ignore_case = true;                         // upper-cased without diacritical marks
    bool only_selected_rows = false;
    bool deselect_first = true;                      // not for the next match
    SInt32 mode = kLegacySearchAll;
};

// The operator an operator pop-up's label names: the translation of "OR", "AND" or "NOT" (exactly);
// none for any other text.
LegacySearchOperator SEARCH__Operator_of_Label(CFStringRef label);
// The text in the interface language's encoding ("?" for characters it lacks).
std::string SEARCH__Text_as_Bytes(CFStringRef text);
// The text without carriage returns and characters of code 3.
CFRef<CFStringRef> SEARCH__Strip_Unnecessary_Chars(CFStringRef text);
// 0 when the first row holds text and no empty row lies above a row with text; otherwise -1 after
// "There is no text in the first row of the Find window." or "There is no text in row N of the
// Find window." (N the first empty row, from 1).
SInt32 SEARCH__Check_text_is_in_consecutive_Rows(const std::vector<CFRef<CFStringRef>>& rows);
// Runs the request on the timeline window (null: the front timeline window) and selects by the mode:
// 0, or -1 after telling the analyst why it was refused (no timeline window, no instances in the
// front timeline, the rows, no selected row with only selected rows), nothing changed then.
SInt32 SEARCH__Highlight_Instances(WindowRef window, const LegacySearchRequest& request);
// Runs the request on every open timeline window, front to back, and makes a movie of each one's
// matches, titled "<timeline> - instances (n)"; when movies made play by themselves, only the last
// one made does. "No matches found." when none was made. The
// number of movies made.
SInt32 SEARCH__Highlight_and_Make_Movies_for_ALL_Timelines(const LegacySearchRequest& request);
