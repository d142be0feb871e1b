// The labels tree while no spreadsheet window exists, and what timelines add to it.
#include "analysis/labels_tree.h"

#include "core/error_log.h"
#include "core/window_types.h"
#include "timeline/time_line.h"
#include "timeline/window_timeline.h"
#include "ui/window_registry.h"

namespace {

using MutablePath = CFRef<CFMutableArrayRef>;

bool hasPath(const xLabels_class__& label)
{
    return CFArrayGetCount(label.c_LABELS_mut_array.get()) > 0;
}

}  // namespace

WindowRef LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(WindowRef)
{
    return nullptr;
}

void LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(WindowRef) {}

SInt32 XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(WindowRef, CFArrayRef, SInt32)
{
    return 0;
}

SInt32 XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(WindowRef, CFArrayRef, SInt32)
{
    return 0;
}

SInt32 Time_Line__::LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List()
{
    if (!labels_tree_window)
        labels_tree_window =
            LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window_ref);
    if (!labels_tree_window) {
        Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: no labels tree"));
        return -1;
    }
    SInt32 added = 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        if (!Get_Handle_to_row_struct(row)) {
            Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: no row"));
            Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: row skipped"), row);
            continue;
        }
        for (SInt32 n = 1; n <= Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
            if (!record || record->existing_mark)
                continue;
            for (const auto& label : record->labels) {
                const CFArrayRef path = label->c_LABELS_mut_array.get();
                if (hasPath(*label) && XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(labels_tree_window, path, 1) == 0) {
                    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(labels_tree_window, path, 0);
                    ++added;
                }
            }
        }
    }
    if (added > 0)
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(labels_tree_window);
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___U_P_D_A_T_E___for_this_Xlabel_abs__903(WindowRef window, SInt32 row, SInt32 instance,
                                                                         SInt32 position)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    CFMutableArrayRef copy = nullptr;
    timeline->XLABEL__Copy_Mutable_Array_AbsPos__805(row, instance, position, copy);
    const MutablePath path = MutablePath::adopt(copy);
    if (CFArrayGetCount(path.get()) == 0)
        return -1;
    if (!timeline->labels_tree_window)
        timeline->labels_tree_window =
            LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window);
    if (!timeline->labels_tree_window)
        return -1;
    if (XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(timeline->labels_tree_window, path.get(), 1) == 0) {
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(timeline->labels_tree_window, path.get(), 0);
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(timeline->labels_tree_window);
    }
    return 0;
}
