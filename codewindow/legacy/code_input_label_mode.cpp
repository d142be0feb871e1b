#include "codewindow/legacy/code_input_label_mode.h"

#include "codewindow/legacy/code_input_coding.h"
#include "objects/instance_popup_menu_list.h"
#include "objects/timeline_wrappers.h"
#include "model/timeline/instance.h"
#include "model/timeline/label_undo_kinds.h"
#include "model/timeline/live_matrix_flags.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_drawing.h"

#include <limits>

namespace {

// The visible down label button with the smallest activation number not below the bound, or 0.
SInt32 nextDownLabelInActivationOrder(const Code_Input_class__& window, SInt32 bound)
{
    SInt32 found = 0;
    SInt32 order = std::numeric_limits<SInt32>::max();
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__* button = window.button(i);
        if (button->c_visible && button->isLabel() && button->c_selection_State == 1 &&
            button->c_FIRE_ORDER_Flag__f >= bound && button->c_FIRE_ORDER_Flag__f < order) {
            found = i;
            order = button->c_FIRE_ORDER_Flag__f;
        }
    }
    return found;
}

}  // namespace

SInt32 Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode__with_Activation_LINKS(Code_Input_class__& window, SInt32 number)
{
    KQTimelineWrapper* front = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(kCodingModeLabel);
    Click_Object_class__* button = window.button(number);
    if (!front || !button || !button->isLabel())
        return 0;
    button->c_selection_State = 1;
    button->c_needs_drawing = 1;
    const double t = REAL_Time_for_CODING();
    Mark_ACTIVATE_LINKED_buttons(window, number, t);
    Set_Valid_LABELS_to_DOWN_that_were_Activated(window, number, t);
    Add_Down_ORDERED_LABELS_to_Button__in_LABEL_MODE(window, number, t);
    button->Bubble_Sort_Label_CIW_Type_to_top(kGroupLabelButtonType);
    button->Set_flags___Link_with_next_label();
    LABEL_MODE___Add_Labels_Stored_in_click_Object_to_all_selected_instances(front->timeline()->window_ref(), *button);
    button->Clear_Labels_stored_in_click_Object();
    Pop_Up_Labels_After_Press(window.c_window);
    window.Draw_All_Code_Objects_Flagged_for_Drawing();
    return 0;
}

SInt32 Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode(Code_Input_class__& window, SInt32 number)
{
    return Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode__with_Activation_LINKS(window, number);
}

SInt32 Add_Down_ORDERED_LABELS_to_Button__in_LABEL_MODE(Code_Input_class__& window, SInt32 number, double time)
{
    Click_Object_class__* button = window.button(number);
    if (!button)
        return -1;
    for (SInt32 bound = 1, label = 0; (label = nextDownLabelInActivationOrder(window, bound)) != 0;) {
        Store_Label_on_Button(*button, *window.button(label), label, time);
        bound = window.button(label)->c_FIRE_ORDER_Flag__f + 1;
    }
    return 0;
}

SInt32 LABEL_MODE___Add_Labels_Stored_in_click_Object_to_all_selected_instances(WindowRef timelineWindow,
                                                                               const Click_Object_class__& button)
{
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    if (!timeline)
        return -1;
    Prepare_Undo(timeline::kUndoLabelAdded, timelineWindow);
    bool labelled = false;
    for (SInt32 row = 1; row <= timeline->Get_Number_of_rows(); ++row) {
        bool rowLabelled = false;
        for (SInt32 i = 1; i <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            const instance_STRUCT* instance = timeline->Get_instance_struct_Handle(row, i);
            if (!instance)
                break;
            if (timeline->Get_Instance_Selection(row, i) != 1 || instance->is_deleted())
                continue;
            rowLabelled = XLABEL_GROUPS__Add_xLabels_in_CODE_INPUT_click_object_to_instance(timelineWindow, row, i,
                                                                                        button) > 0 ||
                          rowLabelled;
            Add_string_To_Instance_Popup_Menu_list_if_unique(timelineWindow, CFStringToUTF8(button.primaryName()));
        }
        if (rowLabelled) {
            timeline->set_changed_since_save(1);
            timeline->Note_Change(kTimelineChangeInstances, row);
            labelled = true;
        }
    }
    if (labelled) {
        postInstanceLabelsChanged();
        g_REDRAW_matrix_windows = 1;
        Invalidate_the_content_of_all_XLABELS_EDIT_WINDOWS();
    }
    return 0;
}
