// A DFL event file: any bytes are read as the event file into rows with two made-up clubs and no
// players, without windows.
#include "importers/dfl/rows.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    KQDFLClubParser clubs;
    clubs.clubs = {{"T1", "One"}, {"T2", "Two"}};
    clubs.clubColors = {{"T1", "#12"}};
    KQDFLEventImporter importer;
    importer.readEvents(std::string_view(reinterpret_cast<const char*>(data), size), clubs, {});
    importer.generateTimelineRows();
    return 0;
}
