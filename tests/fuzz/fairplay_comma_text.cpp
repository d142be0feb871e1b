// The comma-separated Fairplay export: any bytes are cut into data lines, and each line's clock and
// description read, without windows.
#include "importers/fairplay/fairplay_comma_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Fairplay_Rugby::get_file_version_number(text);
    for (const Fairplay_Rugby::Line& line : Fairplay_Rugby::dataLinesOfText(text)) {
        Fairplay_Rugby::timeStringToDouble(line[2]);
        Fairplay_Rugby::removeDesctiptionTimeAndNumberFromString(line[6]);
    }
    return 0;
}
