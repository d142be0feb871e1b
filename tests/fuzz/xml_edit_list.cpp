// XML edit lists from outside: any bytes are read whole or refused, and what is read imports into
// a new timeline twice (the second time replacing its own instances); nothing waits on a message.
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/time_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    EditList list;
    EditListFailure failure;
    if (Read_XML_Edit_List(std::string_view(reinterpret_cast<const char*>(data), size), list, failure)) {
        Time_Line__ timeline;
        SInt32 instances = 0, rows = 0;
        for (const SInt32 ask : {0, 1})
            KQImportXML(list, timeline, CFSTR("file:///list.xml"), ask, ask, instances, rows);
    }
    return 0;
}
