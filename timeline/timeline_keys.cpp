// The keys that a timeline window handles itself.
#include "timeline/time_line.h"

namespace {

constexpr SInt8 kEscape = 27;

}  // namespace

SInt32 Time_Line__::Do_Key_Down_in_TimeLine_Window(SInt8 key)
{
    if (!ns_window || key != kEscape)
        return 0;
    Select_CodeW_Row(0, 0, 1);
    Deselect_all_instances(1);
    return 1;
}
