// League event files from outside: any bytes are read in both passes into imported items, without
// timeline windows.
#include "importers/nhl/nhl_evs_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    NHL_EVS_Class importer(19 * 3600);
    if (importer.readDocument(std::string_view(reinterpret_cast<const char*>(data), size)) == 0)
        importer.importPass();
    return 0;
}
