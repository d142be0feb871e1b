// Prozone files from outside: any bytes are read as a definitions table and as an event file into a
// timeline without window.
#include "importers/prozone/prozone_import.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Time_Line__ timeline;
    PROZONE__Import_Events(timeline, bytes, PROZONE__Read_Definitions(bytes));
    return 0;
}
