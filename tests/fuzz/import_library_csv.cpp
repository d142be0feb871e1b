// Play lists from outside: any bytes read by the import library's CSV reader.
#include "importers/import_library/readers.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    ZBCSVReader::rowsForCSVData_error(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    return 0;
}
