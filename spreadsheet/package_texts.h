// The cell-text files of a spreadsheet package: every non-empty cell and title text in one
// styled-text document ("SINGLE TXNobject"), each followed by CR, with one extra CR between the
// cells and level-0 titles and the titles of levels 1 to 19, and two position lists of
// "column TAB row TAB length CR" ("SINGLE TXN cells", row 0 = the level-0 title) and
// "column TAB level TAB length CR" ("LEVEL TXN cells"); lengths in UTF-16 units. A text that is
// not plain 12 points adds "TAB size TAB face" (points, style bits) to its line; lines without
// them read as plain text.
#pragma once

#include "package_gaps.h"
#include "platform/cf/types.h"

#include <string>
#include <string_view>

class SPREAD_SHEET_class__;

struct SpreadsheetTextFiles {
    std::string document;   // the styled-text document form
    std::string cells;      // "SINGLE TXN cells"
    std::string levels;     // "LEVEL TXN cells"
};

SpreadsheetTextFiles Save_MultiCell_SINGLE_TXNObjects(const SPREAD_SHEET_class__& sheet);
// Fills the sheet's texts from the files: 0; -985 when the document is not one of ours. Lines
// naming cells outside the sheet or without a text object (the live cap), levels outside 1..19, or
// lengths that are negative or pass the document's end are skipped (the offset still moves past a
// line within the document; a bad length ends the texts), and so is the rest of a list after a
// line that does not start with three numbers: each sets gaps->texts (when gaps is not null).
SInt32 Load_SINGLE_TNXObject(SPREAD_SHEET_class__& sheet, const SpreadsheetTextFiles& files,
                             SpreadsheetPackageGaps* gaps = nullptr);
