// Instance texts of 2006 from outside: any bytes are read into a timeline without window.
#include "importers/edit_list/instance_xml_2006.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Time_Line__ timeline;
    XML_IMPORT__Is_2006_Instance_Text(text);
    XML_IMPORT__Read_2006_Instances(timeline, text, 0);
    return 0;
}
