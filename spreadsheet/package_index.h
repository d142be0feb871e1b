// The index file "MC index.txt" of a spreadsheet package: 8-bit tokens ended by TAB or CR, at most
// 255 bytes each, and movie paths ended by ETX, with the sheet's kind, window rectangle, counts,
// geometry, ids, column types and flags, movie references, cell colours and instance links.
// The reader is given outside bytes: every count and loop is bounded by the file's size and a
// damaged file ends the reading with what was read so far.
#pragma once

#include "package_gaps.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <string>
#include <string_view>

class SPREAD_SHEET_class__;

inline constexpr SInt32 kIndexVersion = 2;
inline constexpr SInt32 kIndexNewerVersion = -1234;
// The index of the sheet with its window's content rectangle. Ids shorter than 16 characters are
// replaced first. Control characters in texts become blanks.
std::string Save_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, const Rect& window_rect);
// Reads an index into a new empty sheet and fills rect with the stored window rectangle: 0; -1 for
// a count mismatch, or (after a message) counts of rows and columns whose records the file is too
// small to hold; kIndexNewerVersion after the newer-version message. No count is bounded otherwise:
// the grid grows with the file. An index that ends early or holds records naming no cell or column
// is read as far as it goes, with gaps->index set (when gaps is not null).
SInt32 Load_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, std::string_view data, Rect& rect,
                                    SpreadsheetPackageGaps* gaps = nullptr);

// "<CID>c/r/S/C/" and its reader (column and row 0 and empty ids when the text has no ">").
std::string SPREADSHEET__Cell_ID_Text(SInt32 column, SInt32 row, const std::string& sheet_id,
                                      const std::string& cell_id);
SInt32 Break_text_into_column_row_spreadsheet_ID(std::string_view text, SInt32& column, SInt32& row,
                                                 std::string& sheet_id, std::string& cell_id);
