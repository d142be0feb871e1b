// Champion Data version 1 files from outside: any bytes are read as records and written into a
// timeline without window.
#include "importers/champion/champion_data_import.h"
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
    std::ignore = FS_Read_to_next_LINE_END(file);
    Champion_V1_Records records = CHAMPION_V1__Read_Players(file);
    if (records.players_read) {
        Time_Line__ timeline;
        CHAMPION_V1__Fill_Timeline(timeline, records, file);
    }
    std::ignore = FS_Close_File(file);
    return 0;
}
