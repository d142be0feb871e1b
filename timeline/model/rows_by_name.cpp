#include "core/time.h"
#include "timeline/model/time_line.h"

#include <algorithm>

void Time_Line__::Get_Row_Unique_ID(SInt32 row, StringPtr out)
{
    out[0] = 0;
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return;
    if (record->unique_ID[0] == 0)
        Unique_ID_Time(record->unique_ID);
    std::copy(record->unique_ID, record->unique_ID + record->unique_ID[0] + 1, out);
}

SInt32 Time_Line__::Get_or_Add_row_with_Name_cf(CFStringRef name)
{
    if (!name)
        return 0;
    if (const SInt32 row = Get_Row_with_category_Name_cf(name))
        return row;
    const SInt32 row = Add_Row();
    if (row > 0)
        Set_Row_Name_cf(row, name, 1);
    return row;
}
