// The workbook module: .xlsx files written by libxlsxwriter.
#include "platform/spreadsheet/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <type_traits>

namespace {

using platform::WorkbookCell;
using platform::WorkbookRows;

bool writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const WorkbookCell& cell)
{
    if (const double* number = std::get_if<double>(&cell))
        return worksheet_write_number(sheet, row, column, *number, nullptr) == LXW_NO_ERROR;
    const std::string& text = std::get<std::string>(cell);
    return text.empty() || worksheet_write_string(sheet, row, column, text.c_str(), nullptr) == LXW_NO_ERROR;
}

}  // namespace

extern "C" bool quill_write_xlsx_workbook(const std::string* file, const std::string* scratch, const WorkbookRows* rows)
{
    static_assert(std::is_same_v<decltype(&quill_write_xlsx_workbook), platform::WriteWorkbookFunction>);
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratch->c_str());
    lxw_workbook* workbook = workbook_new_opt(file->c_str(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    bool written = sheet != nullptr && rows->size() <= LXW_ROW_MAX;
    for (std::size_t r = 0; written && r < rows->size(); ++r) {
        written = (*rows)[r].size() <= LXW_COL_MAX;
        for (std::size_t c = 0; written && c < (*rows)[r].size(); ++c)
            written = writeCell(sheet, lxw_row_t(r), lxw_col_t(c), (*rows)[r][c]);
    }
    // Closing writes the file and frees the workbook, also after a failure.
    return workbook_close(workbook) == LXW_NO_ERROR && written;
}
