// Duplicating rows with their instances, and the scratch flags of rows that it walks by.
#include "core/console.h"
#include "platform/toolbox/events.h"
#include "instance_copying.h"
#include "time_line.h"

void Time_Line__::Temp_Flags_Row__set_All_values(SInt32 value)
{
    for (const auto& row : rows_)
        row->temp_flag = value;
}

void Time_Line__::Temp_Flags_Row__set_value(SInt32 row, SInt32 value)
{
    if (row_struct* record = Get_Handle_to_row_struct(row))
        record->temp_flag = value;
}

SInt32 Time_Line__::Temp_Flags_Row__get_value(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->temp_flag : 0;
}

SInt32 Time_Line__::Insert_New_Row_At_Position(SInt32 position)
{
    if (position < 1) {
        Show_cStr("Insert_New_Row_At_Position - too small.", 0);
        return 0;
    }
    if (position > Number_Code_Rows() + 1) {
        Show_cStr("Insert_New_Row_At_Position - too big.", 0);
        return 0;
    }
    if (Add_Row() == 0)
        return 0;
    Move_last_Row_To(position);
    return 1;
}

SInt32 Time_Line__::Copy_All_Instance_Info(SInt32 source_row, SInt32 destination_row)
{
    return Copy_Instances_Info(source_row, destination_row, 0, 0);
}

SInt32 Time_Line__::Copy_Instance_and_Insert_Instance(SInt32 source_row, SInt32 instance, SInt32 destination_row)
{
    const SInt32 rows = Number_Code_Rows();
    if (source_row < 1 || source_row > rows || destination_row < 1 || destination_row > rows ||
        instance < 1 || instance > Get_Number_Of_Instances_In_row_Abs(source_row))
        return 1;
    const instance_STRUCT* source = Get_instance_struct_Handle(source_row, instance);
    if (const SInt32 added = Add_Instance(destination_row, source->start_time, source->end_time, 1, 0))
        timeline::copyInstanceContent(*Get_instance_struct_Handle(source_row, instance),
                                      *Get_instance_struct_Handle(destination_row, added));
    return 0;
}

bool Time_Line__::Duplicate_Selected_Time_Line_Window_Rows_Now(const std::function<bool(double)>& step)
{
    changed_since_save_ = 1;
    const bool toEnd = GetCurrentKeyModifiers() & optionKey;
    SInt32 selected = 0;
    for (const auto& row : rows_) {
        row->temp_flag = row->selected ? 1 : 0;
        selected += row->temp_flag;
    }
    SInt32 copied = 0;
    for (SInt32 source = 1; source <= Number_Code_Rows(); ++source) {
        if (!Temp_Flags_Row__get_value(source))
            continue;
        Temp_Flags_Row__set_value(source, 0);
        const SInt32 copy = toEnd ? Number_Code_Rows() + 1 : source + 1;
        if (!Insert_New_Row_At_Position(copy))
            break;
        Copy_All_Instance_Info(source, copy);
        const CFStringRef sourceName = Get_Row_Name_cfStr_Ptr(source);
        const auto name = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, sourceName ? sourceName : CFSTR("")));
        CFMutableStringRef unique = name.get();
        Get_Unique_Row_Name(unique);
        Set_Row_Name_cf(copy, unique, 1);
        Note_Change(kTimelineChangeRows);
        if (step && !step(double(++copied) / selected))
            return false;
    }
    return true;
}
