// Queries over the selected instances and free texts, the instances laid end to end, and moving a
// row to the end of the row list.
#include "time_line.h"

#include <algorithm>

namespace {

bool isLive(const instance_STRUCT& record) { return record.is_visible(); }

// 1: the row has visible instances and every one is selected; 0 otherwise.
bool allVisibleSelected(const row_struct* record)
{
    bool any = false;
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
        const instance_STRUCT& instance = *record->instance(n);
        if (!isLive(instance))
            continue;
        if (!instance.selected)
            return false;
        any = true;
    }
    return any;
}

}  // namespace

SInt32 Time_Line__::Count_Instances_with_free_text_CFStrings() const
{
    if (is_closing_)
        return 0;
    SInt32 count = 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n)
            if (isLive(*record->instance(n)) && record->instance(n)->free_text)
                ++count;
    }
    return count;
}

SInt32 Time_Line__::Get_TOP_Row_with_ALL_instances_selected() const
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        if (allVisibleSelected(Get_Handle_to_row_struct(row)))
            return row;
    return 0;
}

SInt32 Time_Line__::Get_BOTTOM_Row_with_ALL_instances_selected() const
{
    for (SInt32 row = Number_Code_Rows(); row >= 1; --row)
        if (allVisibleSelected(Get_Handle_to_row_struct(row)))
            return row;
    return 0;
}

SInt32 Time_Line__::Get_Next_Selected_Instance_by_TIME(SInt32& row, SInt32& instance) const
{
    const SInt32 from_row = row;
    const SInt32 from_instance = instance;
    row = 0;
    instance = 0;
    if (from_instance < 0)
        return -1;
    if (from_row < 0)
        return -2;
    if (from_row > Number_Code_Rows())
        return -3;
    if (from_row == 0 ? from_instance != 0 : from_instance > Get_Number_of_VISIBLE_Instances_In_row(from_row))
        return -4;
    const instance_STRUCT* reference = from_row && from_instance ? Get_instance_struct_Handle(from_row, from_instance)
                                                                  : nullptr;
    const double base = reference ? reference->start_time : 0;
    double best = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows(); ++r) {
        const row_struct* record = Get_Handle_to_row_struct(r);
        for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
            const instance_STRUCT& candidate = *record->instance(n);
            if (&candidate == reference || !candidate.selected || !isLive(candidate))
                continue;
            const bool after = r > from_row || (r == from_row && n > from_instance);
            if (after && candidate.start_time == base) {
                row = r;
                instance = n;
                return 0;
            }
            if (candidate.start_time > base && (row == 0 || candidate.start_time < best)) {
                best = candidate.start_time;
                row = r;
                instance = n;
            }
        }
    }
    return row ? 0 : -5;
}

SInt32 Time_Line__::Translate_cumulative_instance_time_to_Movie_time(double cumulative, double& movie_time,
                                                                     long& past_end) const
{
    movie_time = 0;
    past_end = 0;
    const SInt32 row = First_Selected_Row();
    if (row == 0)
        return -3;
    const row_struct* record = Get_Handle_to_row_struct(row);
    double total = 0;
    const instance_STRUCT* last = nullptr;
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
        const instance_STRUCT& instance = *record->instance(n);
        if (instance.is_deleted())
            continue;
        total += instance.end_time - instance.start_time;
        last = &instance;
        if (cumulative <= total) {
            movie_time = instance.end_time - (total - cumulative);
            return 0;
        }
    }
    if (!last) {
        movie_time = cumulative;
        return 0;
    }
    movie_time = last->end_time - (total - cumulative);
    past_end = 1;
    return 0;
}

SInt32 Time_Line__::Get_unique_ID_for_instance(SInt32 row, SInt32 instance, StringPtr out)
{
    out[0] = 0;
    if (!Get_instance_struct_Handle(row, instance))
        return 0;
    Set_Instance_Unique_ID_if_0(row, instance);
    return Get_Instance_Unique_ID(row, instance, out);
}
