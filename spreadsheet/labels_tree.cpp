// The labels tree of a timeline: a labels master list sheet holding the path of every label of its
// instances, one row per path with its outer group in column 1 and the label last.
#include "spreadsheet/labels_tree.h"

#include "spreadsheet/spread_sheet.h"
#include "core/error_log.h"
#include "core/numeric.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/application_notifications.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

namespace {

using MutablePath = CFRef<CFMutableArrayRef>;

bool hasPath(const xLabels_class__& label)
{
    return CFArrayGetCount(label.c_LABELS_mut_array.get()) > 0;
}

// Instances at or beyond this start are deleted ones.
constexpr double kDeletedInstanceStart = 3.6e7;
// Rows given to a tree shown without any.
constexpr SInt32 kRowsOfAnEmptyTree = 5;

CFStringRef pathElement(CFArrayRef path, CFIndex i)
{
    const auto value = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? value : CFSTR("");
}

// A label made of a number alone ("12", "3.5").
bool isNumberOnly(CFStringRef label)
{
    return CFStringGetLength(label) > 0 && isNumber(label);
}

}  // namespace

WindowRef LABELS_TREE__New_Labels_Tree_Window()
{
    return Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 1, 1, KQSpreadsheetType_LabelsList, 0);
}

SInt32 LABELS_TREE__Add_Missing_Label_Paths(WindowRef tree_window, const xLabels_list& labels, bool validOnly,
                                            bool shownOnly)
{
    SInt32 added = 0;
    for (const auto& label : labels) {
        if (shownOnly && !label->visible)
            continue;
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        const bool fits = validOnly ? LABELS_TREE__MASTER_LIST___isThisAValidLabelsArrayToAddToTheLabelsTree(path) != 0
                                    : hasPath(*label);
        if (fits && XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(tree_window, path, 1) == 0) {
            XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree_window, path, 0);
            ++added;
        }
    }
    return added;
}

WindowRef LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    Time_Line__* timeline = type == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
    Movie_Organiser_Class__* organiser = type == MOVIE_ORGANISER_WINDOW ? Movie_Organiser_of_Window(window) : nullptr;
    if (!timeline && !organiser)
        return nullptr;
    const WindowRef list = LABELS_TREE__New_Labels_Tree_Window();
    if (!list)
        return nullptr;
    if (organiser) {
        organiser->c_linked_popup_MASTER_MENU_LIST_WPtr = list;
        for (SInt32 r = 1; r <= organiser->Nu_Rows(); ++r) {
            const ROW_movie_organiser* row = organiser->Get_Row(r);
            for (SInt32 c = 1; row && c <= row->Nu_Instances(); ++c)
                if (const INSTANCE_class_Movie_Organiser* clip = row->Get_Instance(c); clip && clip->c_active)
                    LABELS_TREE__Add_Missing_Label_Paths(list, clip->Xlabels_index_MvOg, false, true);
        }
    } else {
        timeline->set_labels_tree_window(list);
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
            for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n);
                if (record && record->start_time < kDeletedInstanceStart)
                    LABELS_TREE__Add_Missing_Label_Paths(list, record->labels, true);
            }
        }
    }
    LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(list);
    if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(list))
        sheet->COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    return list;
}

void LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(WindowRef tree_window)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(tree_window);
    if (!sheet)
        return;
    sheet->Delete_Rows_with_no_content();
    sheet->LABELS_TREE__MASTER_LIST___Fill_Empty_Cells_with_values_Above_so_the_master_can_be_sorted();
    for (SInt32 column = sheet->c_nu_Columns; column >= 1; --column)
        sheet->Bubble_sort_all_rows_alphabetically(column, 0, 0, 0);
    sheet->LABELS_TREE__MASTER_LIST___Remove_redundant_groups_from_Labels_Master_List();
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
}

SInt32 XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(WindowRef tree_window, CFArrayRef path,
                                                                       SInt32 carry_down)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(tree_window);
    const CFIndex count = path ? CFArrayGetCount(path) : 0;
    if (!sheet || count < 1 || count > sheet->c_nu_Columns)
        return 0;
    // The row's texts, empty group cells carried down from the rows above when asked.
    std::vector<std::u16string> carried(static_cast<std::size_t>(sheet->c_nu_Columns));
    for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
        const SInt32 last = sheet->Get_Last_NON_Empty_Cell_in_Row(row);
        for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column) {
            const std::u16string& text = TXNText(sheet->Get_CELL_Ptr(column, row)->c_Text);
            auto& kept = carried[static_cast<std::size_t>(column - 1)];
            kept = !text.empty() || !carry_down || column >= last ? text : kept;
        }
        if (last != count)
            continue;
        bool same = true;
        for (CFIndex i = 0; i < count && same; ++i)
            same = carried[static_cast<std::size_t>(count - 1 - i)] == pathElement(path, i)->characters();
        if (same)
            return row;
    }
    return 0;
}

SInt32 XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(WindowRef tree_window, CFArrayRef path, SInt32)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(tree_window);
    const CFIndex count = path ? CFArrayGetCount(path) : 0;
    if (!sheet || count < 1)
        return 0;
    if (FLAGS__does_flag_exist__DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE() && isNumberOnly(pathElement(path, 0)))
        return 0;
    if (sheet->c_Variation == KQSpreadsheetType_LabelsList &&
        sheet->c_nu_Rows >= Quillmatch_Preferences::int_forPane_withKey(CFSTR("Spreadsheet"),
                                                                        CFSTR("maximum_number_of_labels_tree_rows")))
        return 0;
    while (sheet->c_nu_Columns < count)
        sheet->Add_Column_of_Type(kColumnLabel);
    SInt32 row = sheet->Get_First_Empty_Row();
    if (row == 0) {
        sheet->Add_Row_to_ALL_columns(1);
        row = sheet->c_nu_Rows;
    }
    for (CFIndex i = 0; i < count; ++i)
        sheet->Set_Cell_To_CFString(static_cast<SInt32>(count - i), row, pathElement(path, i));
    return 0;
}

SInt32 LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(Time_Line__& timeline)
{
    if (!timeline.labels_tree_window())
        timeline.set_labels_tree_window(LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(timeline.window_ref()));
    if (!timeline.labels_tree_window()) {
        Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: no labels tree"));
        return -1;
    }
    SInt32 added = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        if (!timeline.Get_Handle_to_row_struct(row)) {
            Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: no row"));
            Bug(CFSTR("LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List: row skipped"), row);
            continue;
        }
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n);
            if (record && !record->existing_mark)
                added += LABELS_TREE__Add_Missing_Label_Paths(timeline.labels_tree_window(), record->labels, false);
        }
    }
    if (added > 0)
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(timeline.labels_tree_window());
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
    if (!timeline->labels_tree_window())
        timeline->set_labels_tree_window(LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window));
    if (!timeline->labels_tree_window())
        return -1;
    if (XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(timeline->labels_tree_window(), path.get(), 1) == 0) {
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(timeline->labels_tree_window(), path.get(), 0);
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(timeline->labels_tree_window());
    }
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    Time_Line__* timeline = type == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
    Movie_Organiser_Class__* organiser = type == MOVIE_ORGANISER_WINDOW ? Movie_Organiser_of_Window(window) : nullptr;
    if (!timeline && !organiser)
        return 0;
    WindowRef linked = timeline ? timeline->labels_tree_window() : organiser->c_linked_popup_MASTER_MENU_LIST_WPtr;
    if (!SPREAD_SHEET_class__::of(linked)) {
        linked = LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window);
        if (timeline)
            timeline->set_labels_tree_window(linked);
        else
            organiser->c_linked_popup_MASTER_MENU_LIST_WPtr = linked;
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(linked);
    if (!sheet)
        return 0;
    ShowWindow(linked);
    SelectWindow(linked);
    if (sheet->c_nu_Rows == 0)
        sheet->Add_Row_to_ALL_columns(kRowsOfAnEmptyTree);
    sheet->COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

WindowRef LABELS_TREE__MASTER_LIST___Is_this_attached_to_an_existing_window(WindowRef window)
{
    if (!window)
        return nullptr;
    for (WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW); timeline;
         timeline = Get_Next_Window_Of_Type(timeline, TIMELINE_WINDOW)) {
        if (const Time_Line__* owner = Class_TiLi(timeline); owner && owner->labels_tree_window() == window)
            return timeline;
    }
    return nullptr;
}

SInt32 LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        const SInt32 type = windowType_F(window);
        if (IsWindowVisible(window) && (type == TIMELINE_WINDOW || type == MOVIE_ORGANISER_WINDOW))
            return LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(window);
    }
    return 0;
}
