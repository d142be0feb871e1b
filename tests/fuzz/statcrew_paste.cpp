// A pasted StatCrew report: any bytes, read as UTF-8 lines, go through the line patterns, and each
// side's text of a play line through the action rules and the name format, without windows.
#include "importers/shared/pasted_report_text.h"
#include "importers/statcrew/statcrew_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    for (const std::string& line : ReportLines(std::string(reinterpret_cast<const char*>(data), size))) {
        const StatCrewLine_XB read = StatCrewReadLine_XB(line);
        for (const std::string& side : {read.homeText, read.visitingText})
            if (const auto action = StatCrewImporter_XB::f_parseActionString(side))
                StatCrewImporter_XB::f_formatPlayerName(action->first);
    }
    return 0;
}
