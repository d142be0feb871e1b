// Transcription texts from outside: the input is read as a transcription text file and its rows
// are filled into a transcription sheet without a window.
#include "spreadsheet/sheet_text_files.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    std::vector<SpreadsheetImportedRow> rows;
    SpreadsheetImportRefusal refusal;
    if (!SPREADSHEET__Read_Transcription_Text(std::string(reinterpret_cast<const char*>(data), size), rows, refusal))
        return 0;
    SPREAD_SHEET_class__ sheet;
    sheet.c_Variation = KQSpreadsheetType_Transcription;
    sheet.Add_Columns_for_window_Variation_Type();
    SPREADSHEET__Fill_Imported_Rows(sheet, rows);
    return 0;
}
