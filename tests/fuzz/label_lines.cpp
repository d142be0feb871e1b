// Label line files from outside: any bytes are cut into lines of label texts, which label the
// selected instances of a timeline without window.
#include "importers/edit_list/labels_into_instances.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IMPORT__Read_Label_Lines(bytes, [](const LabelLine&) { return true; });
    Time_Line__ timeline;
    const SInt32 row = timeline.Add_Row();
    for (double start : {1.0, 4.0})
        if (const SInt32 slot = timeline.Add_Instance(row, start, start + 2, 0, 0))
            timeline.Get_instance_struct_Handle(row, slot)->selected = 1;
    IMPORT__Add_Label_Lines_to_selected_instances(timeline, bytes);
    return 0;
}
