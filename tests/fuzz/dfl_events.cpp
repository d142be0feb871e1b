// A DFL event file: any bytes are read as the event file and, when they parse, turned into rows
// with two made-up clubs and no players, without windows.
#include "importers/dfl/rows.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    KQDFLEventImporter importer;
    if (!importer.parseEvents(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    KQDFLRowsGenerator generator(importer.events(), importer.gameStartTime(), importer.team1(), importer.team2(),
                                 {{importer.team1(), "One"}}, {{importer.team1(), "#12"}}, {});
    generator.generateTimelineRows();
    return 0;
}
