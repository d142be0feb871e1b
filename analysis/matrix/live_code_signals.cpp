#include "analysis/matrix/live_code_signals.h"

void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(WindowRef,
                                                                                                        double, double)
{
}
