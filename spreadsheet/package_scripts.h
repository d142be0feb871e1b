// The scripts, information and drawing files of a spreadsheet package:
// - "MC scripts3.txt": UTF-16LE with a byte-order mark, a tag text without escaping;
// - "MC scripts2.txt": the older 8-bit form (one byte per character), only with a column and a row;
// - "information.plist": binary property list {"wildcards", "movie_times", "version" 1.0};
// - "cocoa-data": keyed archive {"cellInfo": [...]} of the cells' drawings.
// The readers are given outside bytes (no larger than a package file may be: the caller bounds
// them); values of the wrong type are skipped.
#pragma once

#include "package_gaps.h"
#include "platform/cf/types.h"

#include <string>
#include <string_view>

class SPREAD_SHEET_class__;

// The version-3 scripts file (bytes). cut counts the cells whose title or script holds a closing
// tag, which the tag format cannot carry back whole.
std::string Save_MultiCell_Package_SCRIPTS_v3(const SPREAD_SHEET_class__& sheet, long& cut);
// The version-2 file, or "" for a sheet without a column or a row.
std::string Save_MultiCell_Package_SCRIPTS_v2(const SPREAD_SHEET_class__& sheet);
// Reads a version-3 file: 0; -1 when it is not one (empty, no byte-order mark, version below 3).
// A file without its closing tag, or with a cell element that is cut or names no cell, sets
// gaps->scripts (when gaps is not null).
SInt32 Parse_and_Insert_Scripts_into_cells(SPREAD_SHEET_class__& sheet, std::string_view file,
                                            SpreadsheetPackageGaps* gaps = nullptr);
// Reads a version-2 file: 0. The same faults, and a header, title or script that is missing, set
// gaps->scripts.
SInt32 Load_MultiCell_Package_SCRIPTS_v2(SPREAD_SHEET_class__& sheet, std::string_view file,
                                          SpreadsheetPackageGaps* gaps = nullptr);

// "information.plist" as binary property list bytes, and its reader: 0, or -23 when the file is not
// a dictionary or an entry could not be applied (the others stay applied).
std::string Save_plist(const SPREAD_SHEET_class__& sheet);
SInt32 Load_plist(SPREAD_SHEET_class__& sheet, std::string_view file);

// "cocoa-data": per cell (columns outer, rows inner) that holds a drawing that is not empty or a
// picture, its "instanceDrawing", "cellContentDrawing" and "cellPictures" (PNG data of the text's
// pictures in order, empty for a picture character without one) with its zero-based "row" and
// "column", under "cellInfo". Reading gives each listed cell inside the sheet both drawings and its
// pictures (an absent one removes the cell's); 0, -1 for an archive it refuses, -23 when some of its
// entries are not cells. The texts are read first: pictures go to the picture characters they hold.
std::string saveCocoaData(const SPREAD_SHEET_class__& sheet);
SInt32 loadCocoaData(SPREAD_SHEET_class__& sheet, std::string_view file);
