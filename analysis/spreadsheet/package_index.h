// The index file "MC index.txt" of a spreadsheet package: 8-bit tokens ended by TAB, CR or ETX
// (after a movie path), at most 255 bytes each, with the sheet's kind, window rectangle, counts,
// geometry, ids, column types and flags, movie references, cell colours and instance links.
// The reader is given outside bytes: every count and loop is bounded and a damaged file ends the
// reading with what was read so far.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"

#include <string>
#include <string_view>

class SPREAD_SHEET_class__;

inline constexpr SInt32 kIndexVersion = 2;
inline constexpr SInt32 kIndexNewerVersion = -1234;
// Sheets larger than this many cells are refused when read (each cell holds a text object).
inline constexpr long kMaximumPackageCells = 30000;
inline constexpr SInt32 kMaximumPackageColumns = 2000;

// The index of the sheet with its window's content rectangle. Ids shorter than 16 characters are
// replaced first. Control characters in texts become blanks.
std::string Save_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, const Rect& window_rect);
// Reads an index into a new empty sheet and fills rect with the stored window rectangle: 0; -1 for
// a count mismatch or a sheet too large; kIndexNewerVersion after the newer-version message.
SInt32 Load_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, std::string_view data, Rect& rect);

// "<CID>c/r/S/C/" and its reader (column and row 0 and empty ids when the text has no ">").
std::string SPREADSHEET__Cell_ID_Text(SInt32 column, SInt32 row, const std::string& sheet_id,
                                      const std::string& cell_id);
SInt32 Break_text_into_column_row_spreadsheet_ID(std::string_view text, SInt32& column, SInt32& row,
                                                 std::string& sheet_id, std::string& cell_id);
