#include "ui/windows/window_timeline_edits.h"

#include "core/error_log.h"
#include "core/main_thread.h"
#include "core/window_types.h"
#include "model/timeline/instance_copying.h"
#include "model/timeline/instance_labels.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline.h"

namespace {

// The label type of a text label (xLabels_class__::label_type).
constexpr SInt32 kTextLabel = 1;

Time_Line__* timelineWindowObject(NSWindow* window, WindowRef windowRef)
{
    return core::isMainThread() ? timelineOfWindow(window, windowRef) : nullptr;
}

}  // namespace

SInt32 DRAWING__Copy_Drawing_info_between_instance(WindowRef source_window, WindowRef destination_window,
                                                   SInt32 source_row, SInt32 destination_row, SInt32 source_instance,
                                                   SInt32 destination_instance)
{
    if (windowType_F(source_window) != TIMELINE_WINDOW || windowType_F(destination_window) != TIMELINE_WINDOW)
        return 0;
    const Time_Line__* from = Class_TiLi(source_window);
    Time_Line__* to = Class_TiLi(destination_window);
    const instance_STRUCT* source = from ? from->Get_instance_struct_Handle(source_row, source_instance) : nullptr;
    instance_STRUCT* destination = to ? to->Get_instance_struct_Handle(destination_row, destination_instance) : nullptr;
    if (source && destination)
        timeline::copyDrawing(*source, *destination);
    return 0;
}

instance_STRUCT* Get_instance_struct_Handle_(WindowRef window, SInt32 row, SInt32 instance)
{
    if (!NSWindow::fromWindowRef(window))
        return nullptr;
    const Time_Line__* timeline = timelineOfWindow(window);
    return timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
}

SInt32 Copy_XLabel_Values_from_label1_to_label2_AbsPos(WindowRef window1, SInt32 row1, SInt32 instance1,
                                                       SInt32 position1, WindowRef window2, SInt32 row2,
                                                       SInt32 instance2, SInt32 position2)
{
    if (windowType_F(window1) != TIMELINE_WINDOW || windowType_F(window2) != TIMELINE_WINDOW) {
        Bug(CFSTR("Copy_XLabel_Values_from_label1_to_label2_AbsPos: not a timeline window"));
        return -1;
    }
    const Time_Line__* first = Class_TiLi(window1);
    const Time_Line__* second = Class_TiLi(window2);
    const xLabels_class__* source = first ? first->Get_XLabel_class_Ptr_AbsPos(row1, instance1, position1) : nullptr;
    xLabels_class__* target = second ? second->Get_XLabel_class_Ptr_AbsPos(row2, instance2, position2) : nullptr;
    if (!source || !target)
        return -1;
    second->Get_instance_struct_Handle(row2, instance2)->changed();
    return XLABEL__Copy_SPECIFIC_values_from_label_to_label(source, target);
}

SInt32 XLABEL__Append_labels_from_Instance_to_Instance_global(WindowRef source_window, SInt32 source_row,
                                                              SInt32 source_instance, WindowRef target_window,
                                                              SInt32 target_row, SInt32 target_instance)
{
    if (!source_window || !target_window)
        return -1;
    if (windowType_F(source_window) != TIMELINE_WINDOW || windowType_F(target_window) != TIMELINE_WINDOW) {
        Bug(CFSTR("XLABEL__Append_labels_from_Instance_to_Instance_global: not a timeline window"));
        return -1;
    }
    const Time_Line__* source = Class_TiLi(source_window);
    Time_Line__* target = Class_TiLi(target_window);
    if (!source || !target)
        return 0;
    const SInt32 count = source->Get_Number_of_Visible_XLabels_of_Type(source_row, source_instance, 0);
    for (SInt32 rank = 1; rank <= count; ++rank) {
        SInt32 type = 0;
        SInt32 position = 0;
        source->Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(source_row, source_instance, rank, 0, type,
                                                                             position);
        const xLabels_class__* label = source->Get_XLabel_class_Ptr_AbsPos(source_row, source_instance, position);
        if (!label)
            continue;
        const SInt32 added = target->XLABEL__Add_CF_Array(target_row, target_instance, label->c_label_cfMut.get(),
                                                          kTextLabel, 0, 1, label->c_LABELS_mut_array.get());
        if (added > 0) {
            XLABEL__Copy_SPECIFIC_values_from_label_to_label(
                label, target->Get_XLabel_class_Ptr_AbsPos(target_row, target_instance, added));
            target->Get_instance_struct_Handle(target_row, target_instance)->changed();
        }
    }
    return 0;
}

SInt32 FREE_TEXT__Copy_Free_Text_between_instances(WindowRef from_window, WindowRef to_window, SInt32 from_row,
                                                   SInt32 to_row, SInt32 from_instance, SInt32 to_instance)
{
    Time_Line__* from = timelineOfWindow(from_window);
    Time_Line__* to = timelineOfWindow(to_window);
    if (!from || !to)
        return 0;
    const instance_STRUCT* source = from->Get_instance_struct_Handle(from_row, from_instance);
    instance_STRUCT* target = to->Get_instance_struct_Handle(to_row, to_instance);
    if (!source || !target || !source->free_text)
        return 0;
    target->free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, source->free_text.get()));
    if (!target->free_text)
        Bug(PSTR("Free text not copied - FREE_TEXT__Copy_Free_Text_between_instances"));
    return 0;
}

SInt32 FREE_TEXT__Add_To_Instance(WindowRef window, SInt32 row, SInt32 instance, CFStringRef text)
{
    Time_Line__* timeline = timelineOfWindow(window);
    instance_STRUCT* target = timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
    if (!target)
        return 0;
    target->free_text = text ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text))
                             : CFRef<CFMutableStringRef>();
    return 0;
}

void FREE_TEXT__Append_Free_Text_between_instances(WindowRef from_window, WindowRef to_window, SInt32 from_row,
                                                   SInt32 to_row, SInt32 from_instance, SInt32 to_instance)
{
    Time_Line__* from = nullptr;
    Time_Line__* to = nullptr;
    if (!from_window || !to_window)
        return;
    Get_Window_Object_Ptr(from_window, &from);
    Get_Window_Object_Ptr(to_window, &to);
    if (!from || !to)
        return;
    const instance_STRUCT* source = from->Get_instance_struct_Handle(from_row, from_instance);
    instance_STRUCT* target = to->Get_instance_struct_Handle(to_row, to_instance);
    if (source && target)
        timeline::appendFreeText(*source, *target);
}

double Calculate_reliability_index_2_Time_Line_Windows(WindowRef window_a, SInt32 row_a, WindowRef window_b,
                                                       SInt32 row_b)
{
    Time_Line__* a = timelineOfWindow(window_a);
    const Time_Line__* b = timelineOfWindow(window_b);
    return a && b ? Calculate_reliability_index(*a, row_a, *b, row_b) : -1;
}

void KQRemoveEmptyLabelsFromAllTimelines()
{
    for (NSWindow* window : NSWindow::windows()) {
        Time_Line__* timeline = nullptr;
        if (windowType_F(window) == TIMELINE_WINDOW && Get_Window_Object_Ptr(window, &timeline) && timeline)
            timeline->Permanently_Delete_Empty_XLabels_in_Window();
    }
}

void NOTIFICATION__Timeline_Instances_have_been_modified(NSWindow* window)
{
    Time_Line__* timeline = nullptr;
    if (window && Get_Window_Object_Ptr(window, &timeline) && timeline)
        timeline->Note_Change(kTimelineChangeInstances);
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(NSWindow* window,
                                                                                    WindowRef windowRef)
{
    return TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(timelineWindowObject(window, windowRef));
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(NSWindow* window, WindowRef windowRef)
{
    return TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timelineWindowObject(window, windowRef));
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(NSWindow* window, SInt32 row)
{
    return TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(timelineWindowObject(window, nullptr), row);
}
