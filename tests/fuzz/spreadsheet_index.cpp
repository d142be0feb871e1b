// Spreadsheet index files from outside: any bytes are read into an empty sheet (counts bounded,
// a newer version refused) and the sheet's index is written again; nothing waits on a message.
#include "spreadsheet/package_index.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    SPREAD_SHEET_class__ sheet;
    Rect rect{};
    Load_MultiCell_Package_INDEX(sheet, std::string_view(reinterpret_cast<const char*>(data), size), rect);
    Save_MultiCell_Package_INDEX(sheet, rect);
    return 0;
}
