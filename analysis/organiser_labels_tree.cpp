#include "analysis/organiser_labels_tree.h"

#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

namespace {

// Calls each with the labels of every clip of the organiser that passes keep.
template <typename Keep, typename Each>
void forEachClipsLabels(const Movie_Organiser_Class__& organiser, Keep keep, Each each)
{
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        for (SInt32 c = 1; row && c <= row->Nu_Instances(); ++c)
            if (const INSTANCE_class_Movie_Organiser* clip = row->Get_Instance(c); clip && keep(*clip))
                each(clip->Xlabels_index_MvOg);
    }
}

SInt32 addTimelineLabels(WindowRef tree, const Time_Line__& timeline)
{
    SInt32 added = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
            if (const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n))
                added += LABELS_TREE__Add_Missing_Label_Paths(tree, record->labels, false);
    return added;
}

}  // namespace

WindowRef Movie_Organiser_Labels_Tree(Movie_Organiser_Class__& organiser)
{
    if (SPREAD_SHEET_class__::of(organiser.c_linked_popup_MASTER_MENU_LIST_WPtr))
        return organiser.c_linked_popup_MASTER_MENU_LIST_WPtr;
    organiser.c_linked_popup_MASTER_MENU_LIST_WPtr =
        LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(organiser.c_window);
    return organiser.c_linked_popup_MASTER_MENU_LIST_WPtr;
}

SInt32 Movie_Organiser_LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(
    Movie_Organiser_Class__& organiser)
{
    const WindowRef tree = Movie_Organiser_Labels_Tree(organiser);
    if (!tree)
        return -1;
    SInt32 added = 0;
    forEachClipsLabels(
        organiser, [](const INSTANCE_class_Movie_Organiser& clip) { return clip.c_existing == 0; },
        [tree, &added](const xLabels_list& labels) { added += LABELS_TREE__Add_Missing_Label_Paths(tree, labels, false); });
    if (added > 0)
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(tree);
    return 0;
}

SInt32 MOVIE_ORGANIZER__Update_MO_after_instances_copied_from_Timeline_to_MO__906(WindowRef organiserWindow,
                                                                                  WindowRef timelineWindow)
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(organiserWindow);
    if (!organiser)
        return -1;
    organiser->Calculate_maximum_time_for_all_instances_in_a_row();
    organiser->Update_Content_and_scrollbars_after_rows_modified();
    const WindowRef tree = Movie_Organiser_Labels_Tree(*organiser);
    const Time_Line__* timeline = timelineWindow ? timelineOfWindow(timelineWindow) : nullptr;
    if (tree && timeline && addTimelineLabels(tree, *timeline) > 0)
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(tree);
    // The clips' label menu offers the timeline's labels menu list too.
    if (timeline)
        Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(timelineWindow, organiserWindow);
    return 0;
}

SInt32 Update_Movie_Organizer_labels_tree_with_all_labels_from_Timeline__1004()
{
    const WindowRef organiserWindow = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW);
    Movie_Organiser_Class__* organiser = organiserWindow ? Movie_Organiser_of_Window(organiserWindow) : nullptr;
    if (!organiser) {
        Msg(PSTR("Could not find a Movie Organizer."));
        return 0;
    }
    const WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timelineWindow || !timelineOfWindow(timelineWindow)) {
        Msg(PSTR("Could not find a Timeline."));
        return 0;
    }
    MOVIE_ORGANIZER__Update_MO_after_instances_copied_from_Timeline_to_MO__906(organiserWindow, timelineWindow);
    if (const WindowRef tree = organiser->c_linked_popup_MASTER_MENU_LIST_WPtr) {
        ShowWindow(tree);
        SelectWindow(tree);
    }
    return 0;
}
