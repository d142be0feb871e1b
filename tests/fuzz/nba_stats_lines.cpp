// Basketball play-by-play files from outside: any bytes are read line by line into a timeline
// without window.
#include "importers/nba/nba_stats_import.h"
#include "core/text/text_file_primitives.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    FSIORefNum file = 0;
    if (FS_Open_Memory_File(std::string_view(reinterpret_cast<const char*>(data), size), file) != noErr)
        return 0;
    Time_Line__ timeline;
    NBA_Stats_Game game;
    NBA_STATS__Clear_Teams();
    std::string line(10000, '\0');
    for (bool more = true; more;) {
        std::fill(line.begin(), line.end(), '\0');
        more = FS_Read_Str(line.data(), static_cast<SInt32>(line.size()), file) == noErr;
        NBA_STATS__Import_Line(timeline, line.c_str(), game);
    }
    std::ignore = FS_Close_File(file);
    return 0;
}
