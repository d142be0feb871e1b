#include "timeline/window/row_name_menus.h"

#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"

namespace {

constexpr CFIndex kLongestItem = 255;

CFRef<CFStringRef> itemTitle(CFStringRef prefix, CFStringRef name)
{
    const auto title = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, prefix ? prefix : CFSTR("")));
    if (name)
        CFStringAppend(title.get(), name);
    const CFIndex length = CFStringGetLength(title.get());
    if (length <= kLongestItem)
        return CFRef<CFStringRef>::retain(title.get());
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(kCFAllocatorDefault, title.get(), CFRangeMake(0, kLongestItem)));
}

}  // namespace

SInt32 Append_All_row_names_To_Menu(NSPopUpButton* menu, CFStringRef prefix)
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!menu || !timeline)
        return 0;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        const auto name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(row));
        menu->addItemWithTitle(itemTitle(prefix, name.get()).get());
    }
    return 1;
}
