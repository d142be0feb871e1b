#include "model/timeline/instance_movie_parts.h"

#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"

SInt32 Get_Instance_INFO_within_MOVIE_PART_during_capture(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                         double& part_start, double& part_end, SInt32& part,
                                                         SInt32& last_part, FSSpec& file)
{
    part_start = part_end = 0;
    part = last_part = 0;
    file = FSSpec{};
    const bool inRange = row >= 1 && row <= timeline.Number_Code_Rows() && instance >= 1 &&
                         instance <= timeline.Get_Number_Of_Instances_In_row_Abs(row);
    const instance_STRUCT* record = inRange ? timeline.Get_instance_struct_Handle(row, instance) : nullptr;
    if (!record)
        return -1;
    part_start = record->movie_part_time;
    part_end = part_start + (record->end_time - record->start_time);
    part = static_cast<SInt32>(record->first_movie_part);
    last_part = static_cast<SInt32>(record->last_movie_part);
    file = record->movie_part_file.get();
    return 0;
}
