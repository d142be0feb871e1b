// Time texts from provider files and cells of CSV files: any text gives a number of seconds.
#include "importers/shared/csv_time_getter.h"
#include "importers/plist/xml_node_queries.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    timeStringToDouble(text);
    CSVScanDouble(text);
    add0ToStartOfSingleNumberString(text);
    return 0;
}
