#include "platform/spreadsheet/xlsx_workbook.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/modules.h"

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

}  // namespace

CFDataRef createXlsxWorkbookData(const WorkbookRows& rows)
{
    ScratchFolder scratch;
    if (scratch.path().empty())
        return nullptr;
    const std::string file = scratch.path() + "/workbook.xlsx";
    static const auto write = reinterpret_cast<WriteWorkbookFunction>(moduleEntry("libqmxlsx.so", "quill_write_xlsx_workbook"));
    if (!write || !write(&file, &scratch.path(), &rows))
        return nullptr;
    std::string bytes;
    if (readRegularFile(file, maxWorkbookBytes, bytes) != FileReadFailure::none)
        return nullptr;
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
}

}  // namespace platform
