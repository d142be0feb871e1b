#include "timeline/window/linked_matrix_range.h"

#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/matrix_updates.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

bool Matrix_Time_Range_of_Timeline(const Time_Line__& timeline, WindowRef window, double& start, double& end,
                                   bool& has_range)
{
    has_range = false;
    if (windowType_F(window) == LIVE_CODE_MATRIX_WINDOW) {
        const Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
        if (!matrix || !matrix->Get_Linked_Timeline() || matrix->Get_Linked_Timeline() != timeline.window_ref())
            return false;
        const double axis = timeline.Get_Source_Movie_or_Fake_Duration_secs();
        start = matrix->marker_start * axis;
        end = matrix->marker_end * axis;
        has_range = true;
        return true;
    }
    auto* counted = const_cast<Time_Line__*>(&timeline);
    if (!WINDOW__is_a_Matrix_window(window) || !MATRIX__is_Timeline(window, counted))
        return false;
    has_range = MATRIX__get_selected_times(window, start, end);
    return true;
}
