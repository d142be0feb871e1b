// NHL report pastes from outside: any text (as UTF-8 bytes) is cleaned and read as play-by-play
// events and as shift rows, and by the fixed-column readers, into imported items.
#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_fixed_columns.h"
#include "importers/nhl/nhl_report_rows.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!text)
        return 0;
    std::u16string cleaned = NHL_Report_Text(text->characters());
    if (NHL_Play_By_Play__Clean_String(cleaned) != 0)
        return 0;
    for (SInt32 timelines : {1, 2}) {
        g_NHL_Number_Of_Timelines = timelines;
        std::unique_ptr<generic_IMPORT_class> list;
        NHL_Play_By_Play__Import_Events(cleaned, list);
        NHL_Shift__Import_Rows(cleaned, list);
    }
    const std::vector<std::u16string_view> lines = NHL_Fixed_Column_Lines(text->characters());
    std::unique_ptr<generic_IMPORT_class> list;
    IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(lines, list);
    for (const auto& [part, column] : NHL_SHIFT__Column_Parts(lines)) {
        SInt32 period = 0;
        double start = 0;
        double end = 0;
        std::u16string label;
        std::u16string name;
        IMPORT___NHL_SHIFT__get_row_type(part);
        IMPORT___NHL_SHIFT__Get_Player_Name_pStr(part, name);
        IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(part, period, start, end, label);
    }
    return 0;
}
