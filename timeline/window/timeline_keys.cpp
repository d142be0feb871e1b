// The keys that a timeline window handles itself.
#include "timeline/window/timeline_keys.h"

#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "timeline/window/instance_tabbing.h"

namespace {

constexpr SInt8 kBackspace = 8;   // the Delete key
constexpr SInt8 kTab = 9;
constexpr SInt8 kEscape = 27;

}  // namespace

SInt32 Do_Key_Down_in_TimeLine_Window(Time_Line__& timeline, SInt8 key)
{
    if (!timeline.ns_window())
        return 0;
    switch (key) {
    case kEscape:
        timeline.Deselect_all_rows_and_instances(1);
        return 1;
    case kTab:
        Do_Key_Down__TAB(timeline);
        return 0;
    case kBackspace:
        if (timeline.ns_window()->isKeyWindow())
            timeline.Handle_Delete_Selected_Instances_with_control_key_Option(0);
        return 1;
    default:
        return 0;
    }
}
