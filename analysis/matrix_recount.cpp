#include "analysis/matrix_recount.h"

// There are no matrix windows to recount, rename or adjust until the matrix windows exist.

void MATRIX__quickly_update_all_windows() {}

void MATRIX__update_row_name(WindowRef, CFStringRef, CFStringRef, ConstStr255Param) {}

void MATRIX__timeline_changed(WindowRef) {}

void MATRIX__timelines_changed() {}

void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(WindowRef,
                                                                                                        double, double)
{
}
