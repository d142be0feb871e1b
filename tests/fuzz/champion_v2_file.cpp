// Champion Data version 2 files from outside: any bytes are read in the three passes, for one
// quarter and for all of them, and written into a timeline without window.
#include "importers/champion/champion_data_v2.h"
#include "importers/champion/champion_options_dialog.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    FSIORefNum file = 0;
    if (FS_Open_Memory_File(std::string_view(reinterpret_cast<const char*>(data), size), file) != noErr)
        return 0;
    for (SInt32 quarter : {SInt32{kChampionOptionsQ1}, SInt32{kChampionOptionsALL}}) {
        const Champion_V2_Match match = CHAMPION_V2__Read_Match(file, quarter);
        Time_Line__ timeline;
        CHAMPION_V2__Fill_Timeline(timeline, match);
    }
    std::ignore = FS_Close_File(file);
    return 0;
}
