#include "platform/spreadsheet/xlsx_workbook.h"

#include "platform/appkit/file_data.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Workbooks larger than this are not read back.
constexpr std::size_t maxWorkbookBytes = std::size_t(1) << 30;

// A private folder for the library's file, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "quill-xlsx-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const WorkbookCell& cell)
{
    if (const double* number = std::get_if<double>(&cell))
        return worksheet_write_number(sheet, row, column, *number, nullptr) == LXW_NO_ERROR;
    const std::string& text = std::get<std::string>(cell);
    return text.empty() || worksheet_write_string(sheet, row, column, text.c_str(), nullptr) == LXW_NO_ERROR;
}

bool writeWorkbook(const std::string& file, const std::string& scratch, const WorkbookRows& rows)
{
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratch.c_str());
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    bool written = sheet != nullptr && rows.size() <= LXW_ROW_MAX;
    for (std::size_t r = 0; written && r < rows.size(); ++r) {
        written = rows[r].size() <= LXW_COL_MAX;
        for (std::size_t c = 0; written && c < rows[r].size(); ++c)
            written = writeCell(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c]);
    }
    // Closing writes the file and frees the workbook, also after a failure.
    return workbook_close(workbook) == LXW_NO_ERROR && written;
}

}  // namespace

CFDataRef createXlsxWorkbookData(const WorkbookRows& rows)
{
    ScratchFolder scratch;
    if (scratch.path().empty())
        return nullptr;
    const std::string file = scratch.path() + "/workbook.xlsx";
    if (!writeWorkbook(file, scratch.path(), rows))
        return nullptr;
    std::string bytes;
    if (readRegularFile(file, maxWorkbookBytes, bytes) != FileReadFailure::none)
        return nullptr;
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
}

}  // namespace platform
