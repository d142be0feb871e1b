// A pasted ESPN play-by-play page: any bytes, read as UTF-8 lines, are parsed into rows and given
// their game times, without windows.
#include "importers/espn/espn_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    std::vector<EspnTableRow_XB> rows = EspnParseText_XB(std::string(reinterpret_cast<const char*>(data), size));
    EspnAdjustRowTimes_XB(rows);
    for (const EspnTableRow_XB& row : rows)
        EspnFormatName_XB(row.p_playerName);
    return 0;
}
