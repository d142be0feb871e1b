#include "codewindow/legacy/menu_label_toggle.h"

#include "core/input_state.h"
#include "core/window_types.h"
#include "model/timeline/label_paths.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <utility>

namespace {

constexpr SInt32 kMenuLabelCode = 14;
constexpr SInt32 kEditedByHand = 1000;

}  // namespace

SInt32 XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702(WindowRef window, SInt32 row,
                                                                                  SInt32 instance, CFArrayRef path)
{
    const auto reduced = CFRef<CFMutableArrayRef>::adopt(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(path));
    if (!reduced || windowType_F(window) != TIMELINE_WINDOW)
        return 0;
    Time_Line__* timeline = Class_TiLi(window);
    instance_STRUCT* record = timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
    if (!record)
        return 0;
    timeline->Delete_All_Invisible_XLabels(row, instance);
    timeline->set_changed_since_save(1);
    Prepare_Undo(kUndoTimelineEdit, window);
    timeline->UNDO__Remember_Single_Row(row, 0);
    const bool addAnyway = Shift_Key() && Option_Key() && !Left_Arrow_Key() && !Right_Arrow_Key();
    SInt32 position = 0;
    if (!addAnyway &&
        timeline->XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, instance, reduced.get(), &position) > 0)
        timeline->Set_XLabel_Visibility_AbsPos(row, instance, position, 0);
    else
        timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, kMenuLabelCode, 1, reduced.get());
    record->manually_edited = kEditedByHand;
    record->changed();
    TimelineChange linked;
    linked.kinds = kTimelineChangeLinkedLabels;
    linked.rows = {row};
    linked.instance = instance;
    timeline->Ask_Window(std::move(linked));
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline->ns_window());
    return 0;
}
