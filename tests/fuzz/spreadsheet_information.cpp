// Spreadsheet information lists and drawing archives from outside: any bytes are read as
// "information.plist" and as "cocoa-data" into a sheet of four columns and four rows, whose
// information is then written again.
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
    Load_plist(sheet, input);
    loadCocoaData(sheet, input);
    Save_plist(sheet);
    return 0;
}
