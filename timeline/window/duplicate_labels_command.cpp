#include "timeline/window/duplicate_labels_command.h"

#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/toolbox/windows/window.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <string>
#include <tuple>

namespace {

using MutableText = CFRef<CFMutableStringRef>;

MutableText numberText(SInt32 n)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(n)));
    return MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

void setInsert(CFMutableStringRef& slot, MutableText value)
{
    if (slot)
        CFRelease(slot);
    slot = value.release();
}

// The question, or the note why there is nothing to delete: 1 for Yes.
SInt32 askToDelete(WindowRef window, DuplicateLabelCount count)
{
    if (count.instances == 0) {
        MSG_trans(PSTR("Please select an instance."));
        return 2;
    }
    CFStringRef title = nullptr;
    if (window)
        std::ignore = CopyWindowTitleAsCFString(window, &title);
    const auto windowTitle = CFRef<CFStringRef>::adopt(title);
    setInsert(g_Msg_REPLACE_2_cfMut,
              MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, title ? title : CFSTR(""))));
    if (count.duplicates == 0) {
        MSG_trans(PSTR("There are no duplicated labels in the selected instances in '**2**'."));
        return 2;
    }
    setInsert(g_Msg_REPLACE_1_cfMut, numberText(count.duplicates));
    setInsert(g_Msg_REPLACE_3_cfMut, numberText(count.instances));
    return MSG_YES_NO_trans(PSTR("Do you wish to delete **1** duplicate labels in **3** selected instances in window '**2**'?"));
}

}  // namespace

SInt32 XLABELS__Remove_duplicate_labels_from_selected_instances(Time_Line__& timeline)
{
    const DuplicateLabelCount count = timeline.XLABELS__Count_duplicate_labels_in_selected_instances();
    g_MSG_position_centre_in_this_Window = timeline.window_ref();
    const SInt32 answer = askToDelete(timeline.window_ref(), count);
    g_MSG_position_centre_in_this_Window = nullptr;
    if (answer != 1)
        return -1;
    timeline.XLABELS__Delete_duplicate_labels_from_selected_instances();
    return 0;
}

SInt32 XLABELS__Remove_duplicate_labels_from_selected_instances()
{
    Time_Line__* timeline = Front_Timeline();
    SInt32 row = 0;
    SInt32 instance = 0;
    if (timeline)
        timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    if (instance > 0)
        return XLABELS__Remove_duplicate_labels_from_selected_instances(*timeline);
    MSG_trans(PSTR("Please select an instance."));
    return -1;
}
