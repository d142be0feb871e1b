// Legacy timeline texts from outside: any bytes are read or refused cleanly, and what is read
// builds into a timeline.
#include "platform/cf/base.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "model/timeline/time_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    FSIORefNum file = 0;
    if (FS_Open_Memory_File(std::string_view(reinterpret_cast<const char*>(data), size), file) != noErr)
        return 0;
    Legacy_Timeline_Text text;
    if (Read_Legacy_Timeline_Text(file, text) == 0) {
        Time_Line__ timeline;
        Load_Legacy_Timeline_Text_into_Time_Line(text, timeline);
    }
    std::ignore = FS_Close_File(file);
    return 0;
}
