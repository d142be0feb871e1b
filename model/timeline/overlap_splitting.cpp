// Splitting the overlapping instances of a row: in proportion to their lengths, or into pieces at
// each other's edges.
#include "instance_copying.h"
#include "time_line.h"

#include <algorithm>

namespace {

constexpr double kHalfSplitGap = 0.0000001;

}  // namespace

SInt32 Time_Line__::INSTANCES__Separate__PARTIALLY_overlapping_instances__1011(SInt32 row)
{
    if (row < 1 || row > Number_Code_Rows())
        return 0;
    Sort_Row_Instances_by_start_time(row);
    const SInt32 count = Get_Number_of_VISIBLE_Instances_In_row(row);
    for (SInt32 k = 1; k < count; ++k) {
        const instance_STRUCT* first = Get_instance_struct_Handle(row, k);
        const instance_STRUCT* second = Get_instance_struct_Handle(row, k + 1);
        const double s1 = first->start_time;
        const double e1 = first->end_time;
        const double s2 = second->start_time;
        const double e2 = second->end_time;
        if (e1 <= s2)
            continue;
        const double later = std::max(e1, e2);
        const double lengths = (e1 - s1) + (e2 - s2);
        if (lengths <= 0)
            continue;
        if ((s1 + e1) / 2 < (s2 + e2) / 2) {
            const double p = s1 + (later - s1) * (e1 - s1) / lengths;
            Set_Instance_Times(row, k, s1, p - kHalfSplitGap, 1);
            Set_Instance_Times(row, k + 1, p + kHalfSplitGap, later, 1);
        } else {
            const double q = s2 + (later - s1) * (e2 - s2) / lengths;
            Set_Instance_Times(row, k + 1, s1, q - kHalfSplitGap, 1);
            Set_Instance_Times(row, k, q + kHalfSplitGap, later, 1);
        }
    }
    return 0;
}

void Time_Line__::breakInstanceAt(SInt32 row, SInt32 instance, double t)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record || t < record->start_time || t > record->end_time)
        return;
    const double end = record->end_time;
    record->end_time = t;
    record->changed();
    if (const SInt32 piece = Add_Instance(row, t, end, 0, 0))
        timeline::copyInstanceContent(*Get_instance_struct_Handle(row, instance), *Get_instance_struct_Handle(row, piece));
}

void Time_Line__::breakOverlappingInstances(SInt32 row)
{
    if (row < 1 || row > Number_Code_Rows())
        return;
    // The instance (1 to count - 1) that holds t strictly inside, or 0.
    const auto holding = [this, row](double t) {
        const SInt32 count = Get_Number_Of_Instances_In_row_Abs(row);
        for (SInt32 n = 1; n < count; ++n) {
            const instance_STRUCT* candidate = Get_instance_struct_Handle(row, n);
            if (candidate->start_time < t && t < candidate->end_time)
                return n;
        }
        return SInt32{0};
    };
    for (int pass = 0; pass < 2; ++pass) {
        Sort_Row_Instances_by_start_time(row);
        bool broke = true;
        while (broke) {
            broke = false;
            for (SInt32 j = 1; j <= Get_Number_Of_Instances_In_row_Abs(row) && !broke; ++j) {
                const instance_STRUCT* record = Get_instance_struct_Handle(row, j);
                if (record->is_deleted())
                    continue;
                for (const double edge : {record->start_time, record->end_time}) {
                    if (const SInt32 n = holding(edge)) {
                        breakInstanceAt(row, n, edge);
                        broke = true;
                        break;
                    }
                }
            }
        }
    }
}
