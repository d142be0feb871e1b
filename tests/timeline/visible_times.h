// The (start, end) of every visible instance of a timeline row, in slot order.
#pragma once

#include "model/timeline/time_line.h"

#include <utility>
#include <vector>

using InstanceTimes = std::vector<std::pair<double, double>>;

inline InstanceTimes visibleInstanceTimes(const Time_Line__& timeline, SInt32 row)
{
    InstanceTimes result;
    for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n);
        if (record->is_visible())
            result.emplace_back(record->start_time, record->end_time);
    }
    return result;
}
