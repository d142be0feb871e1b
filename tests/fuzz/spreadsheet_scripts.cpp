// Cell script files from outside: any bytes are read as a version-3 (UTF-16) and as a version-2
// scripts file into a sheet of four columns and four rows, whose scripts are then written again.
#include "spreadsheet/package_scripts.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    SPREAD_SHEET_class__ sheet;
    for (int i = 0; i < 4; ++i) {
        sheet.Add_Column(1);
        sheet.Add_Row_to_ALL_columns(0);
    }
    Parse_and_Insert_Scripts_into_cells(sheet, input);
    Load_MultiCell_Package_SCRIPTS_v2(sheet, input);
    long cut = 0;
    Save_MultiCell_Package_SCRIPTS_v3(sheet, cut);
    Save_MultiCell_Package_SCRIPTS_v2(sheet);
    return 0;
}
