// The labels tree while no spreadsheet window exists.
#include "analysis/labels_tree.h"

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
