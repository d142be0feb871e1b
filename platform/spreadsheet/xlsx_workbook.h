// Spreadsheet workbooks in the Office Open XML format (.xlsx): one sheet of text and number cells.
// Any thread.
#pragma once

#include "platform/cf/data.h"

#include <string>
#include <variant>
#include <vector>

namespace platform {

// A cell holds text (UTF-8; an empty text leaves the cell blank) or a number.
using WorkbookCell = std::variant<std::string, double>;
using WorkbookRows = std::vector<std::vector<WorkbookCell>>;

// New data of a workbook whose one sheet holds the rows from its top left cell (the caller
// releases it); null when the workbook cannot be made, such as for a text longer than a cell holds.
CFDataRef createXlsxWorkbookData(const WorkbookRows& rows);

// The workbook module's entry, by this name (libqmxlsx, xlsx_workbook_lxw.cpp, opened by the first
// workbook so that start-up does not load libxlsxwriter): writes the rows as the workbook file,
// keeping its scratch files in the scratch folder; false on a failure.
using WriteWorkbookFunction = bool (*)(const std::string* file, const std::string* scratch, const WorkbookRows* rows);

}  // namespace platform
