#include "live_matrix_flags.h"

#include "core/error_log.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "labels.h"
#include "platform/toolbox/windows/window.h"
#include "time_line.h"
#include "model/services.h"

#include <algorithm>

namespace timeline {

std::string_view searchableText(const xLabels_class__& label)
{
    if (!label.visible)
        return {};
    const std::string_view bytes = labelByteText(label);
    return bytes.size() <= 255 ? bytes : std::string_view();
}

bool hasVisibleLabel(const instance_STRUCT& instance, std::string_view text)
{
    return !text.empty() && std::ranges::any_of(instance.labels, [text](const auto& label) {
        return label && searchableText(*label) == text;
    });
}

bool inLiveMatrixRange(const instance_STRUCT& instance, double range_start, double range_end)
{
    return instance.end_time >= range_start && instance.start_time < range_end;
}

bool applyLiveMatrixOperator(bool flagged, SInt32 op, const instance_STRUCT& instance, std::string_view text)
{
    switch (op) {
    case kLiveMatrixOr: return flagged || hasVisibleLabel(instance, text);
    case kLiveMatrixAnd: return flagged && hasVisibleLabel(instance, text);
    case kLiveMatrixNot: return flagged && !hasVisibleLabel(instance, text);
    default: return flagged;
    }
}

}  // namespace timeline

SInt32 Time_Line__::Clear_All_live_Matrix_search_flags_in_instances_for_row(SInt32 row)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record) {
        Bug(PSTR("No row CLLMSFIIFR"));
        return -1;
    }
    for (SInt32 i = 1; i <= record->c_nu_instances(); ++i)
        if (instance_STRUCT* instance = record->instance(i))
            instance->live_matrix_flag = 0;
    return 0;
}

SInt32 Time_Line__::Flag_LCM_Instances_in_row(SInt32 row, std::string_view text, SInt32 op, double range_start,
                                             double range_end)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return -1;
    if (op != kLiveMatrixAnd && op != kLiveMatrixOr && op != kLiveMatrixNot)
        return 0;
    for (SInt32 i = 1; i <= record->c_nu_instances(); ++i) {
        instance_STRUCT* instance = record->instance(i);
        if (!instance || !timeline::inLiveMatrixRange(*instance, range_start, range_end))
            continue;
        instance->live_matrix_flag = timeline::applyLiveMatrixOperator(instance->live_matrix_flag != 0, op, *instance, text) ? 1 : 0;
    }
    return 0;
}

SInt32 Time_Line__::COUNT_All_live_Matrix_search_flags_in_instances_for_row(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    SInt32 count = 0;
    for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i)
        if (const instance_STRUCT* instance = record->instance(i); instance && instance->live_matrix_flag)
            ++count;
    return count;
}

SInt32 Time_Line__::Is_Label_Str_In_Instance_V2(SInt32 row, SInt32 instance, std::string_view text) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(PSTR("no instance Is_Label_Str_In_Instance_V2 "));
        return 0;
    }
    return timeline::hasVisibleLabel(*record, text) ? 1 : 0;
}

SInt32 Time_Line__::Set_Selection_On_for_all_instances_in_row_flagged_by_LCM(SInt32 row)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i)
        if (const instance_STRUCT* instance = record->instance(i); instance && instance->live_matrix_flag)
            Set_Instance_Selection(row, i, 1);
    return 0;
}

SInt32 g_a_LIVE_CODE_MATRIX_WINDOW_window_exists = 0;
SInt32 g_REDRAW_matrix_windows = 0;

WindowRef Time_Line__::Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(double& start, double& end,
                                                                                long& whole)
{
    if (is_closing_)
        return nullptr;
    whole = 0;
    start = end = -1;
    if (g_a_LIVE_CODE_MATRIX_WINDOW_window_exists == 0)
        return nullptr;
    g_a_LIVE_CODE_MATRIX_WINDOW_window_exists = 0;
    WindowRef found = nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        const SInt32 type = Window_Type(window);
        if (type != LIVE_CODE_MATRIX_WINDOW && type != LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER)
            continue;
        ++g_a_LIVE_CODE_MATRIX_WINDOW_window_exists;
        double from = -1, to = -1;
        bool has_range = false;
        if (found || !modelServices().timelineWindow.matrix_time_range(*this, window, from, to, has_range))
            continue;
        found = window;
        if (!has_range)
            continue;
        start = std::min(from, to);
        end = std::max(from, to);
        whole = start == 0 && end == Get_Source_Movie_or_Fake_Duration_secs() ? 1 : 0;
    }
    return found;
}
