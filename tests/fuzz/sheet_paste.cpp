// Clipboard text from other programs pasted into a sheet: any bytes, read as the clipboard's
// UTF-8 text, are spread over a sheet of four columns and four rows from its second cell, undone,
// and the whole block copied out again.
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
    pasteboard->setData_forType(bytes.get(), NSPasteboardTypeString);

    SPREAD_SHEET_class__ sheet;
    for (int i = 0; i < 4; ++i) {
        sheet.Add_Column(1);
        sheet.Add_Row_to_ALL_columns(0);
    }
    sheet.Select_Cell(2, 2, false);
    sheet.Do_Paste();
    sheet.UNDO_paste_into_multiple_cells();
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        sheet.Select_Row(row, true);
    sheet.Do_Copy();
    return 0;
}
