// A heart-rate recording from outside: any bytes are cut into lines and fields, and every field
// read as a sample time, a time of day and a rate, without a timeline.
#include "importers/polar/polar_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    polar_Import importer;
    importer.separate_File_Contents_String_Into_Array_Of_Arrays(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& fields : importer.lines())
        for (const std::string& field : fields) {
            polar_Import::time_Double_From_String(field);
            polar_Import::timeFromString(field);
        }
    return 0;
}
