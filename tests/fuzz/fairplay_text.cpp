// A Fairplay export: any bytes are split into the heading line and the data lines by tabs and line
// ends, without windows.
#include "importers/fairplay/fairplay_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(
        std::string(reinterpret_cast<const char*>(data), size), "/fuzz/export.txt");
    return 0;
}
