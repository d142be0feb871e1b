// How scripts reach spreadsheet cells. Sheets belong to the main thread: the spreadsheet side
// installs a KQScriptSheets that answers there, and the run state calls it synchronously from its
// worker (inline on the main thread). A sheet is named by its window title, or by none: a cell
// script's own sheet while its window is open, for any other script the front sheet.
//
// Rows and columns count from 1. Failures are status 1; nothing is fatal.
#pragma once

#include "script_run.h"
#include "script_values.h"
#include "platform/cf/cf.h"

#include <cstdint>
#include <optional>
#include <string>

struct KQScriptCell {
    std::u16string text;
    CFRef<script_data_cell_WX*> record;   // null when the cell has no script record
};

class KQScriptSheets {
public:
    virtual ~KQScriptSheets() = default;
    virtual std::optional<KQScriptCell> cell(const script_data_threads_WX& run, const std::u16string* sheet,
                                             std::int32_t row, std::int32_t column) = 0;
    // The first cell, row by row, whose script title is not empty and equals the title ignoring case.
    virtual std::optional<KQScriptCellPlace> cellWithTitle(const script_data_threads_WX& run,
                                                           const std::u16string* sheet, const std::u16string& title) = 0;
    // The first column one of whose title levels equals the title ignoring case, or -1.
    virtual std::int32_t columnWithTitle(const script_data_threads_WX& run, const std::u16string* sheet,
                                         const std::u16string& title) = 0;
    virtual bool setCellColour(const script_data_threads_WX& run, const std::u16string* sheet, std::int32_t row,
                               std::int32_t column, const KQScriptColour& colour) = 0;
    virtual bool setRowColour(const script_data_threads_WX& run, const std::u16string* sheet, std::int32_t row,
                              const KQScriptColour& colour) = 0;
};

// Installs the sheets (null: none; every access then fails).
void setScriptSheets(KQScriptSheets* sheets);
KQScriptSheets* scriptSheets();

