// A Prowess paste from outside: any bytes are cleaned, cut into rows and fields, taken apart and
// searched for teams, and every field read as a game time, without windows.
#include "importers/rules/prowess_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    Prowess_Import importer;
    importer.readProwessRows(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& row : importer.pastedRows())
        for (const std::string& field : row)
            Prowess_Import::get_instance_time(field);
    return 0;
}
