#include "analysis/matrix/live_code_signals.h"

#include "analysis/matrix/matrix_updates.h"

void SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(SInt32)
{
    MATRIX__quickly_update_all_windows();
}

void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(WindowRef,
                                                                                                        double, double)
{
}
