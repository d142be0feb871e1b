// Cell-text files from outside: the input is the position list of cells, the list of title
// levels and the text document, separated by the byte 0x1E; they are read into a sheet of four
// columns and four rows, whose texts are then written again.
#include "spreadsheet/package_texts.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    SpreadsheetTextFiles files;
    const std::size_t first = input.find('\x1E');
    const std::size_t second = first == std::string_view::npos ? first : input.find('\x1E', first + 1);
    files.cells = std::string(input.substr(0, first));
    if (first != std::string_view::npos)
        files.levels = std::string(input.substr(first + 1, second - first - 1));
    if (second != std::string_view::npos)
        files.document = std::string(input.substr(second + 1));
    SPREAD_SHEET_class__ sheet;
    for (int i = 0; i < 4; ++i) {
        sheet.Add_Column(1);
        sheet.Add_Row_to_ALL_columns(0);
    }
    Load_SINGLE_TNXObject(sheet, files);
    Save_MultiCell_SINGLE_TXNObjects(sheet);
    return 0;
}
