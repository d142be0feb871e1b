#include "core/error_log.h"
#include "core/time.h"
#include "time_line.h"

#include <algorithm>

namespace {

// Ids this short are never looked up: an empty or stray field must not find a row.
constexpr UInt8 kShortestRowIDLookedUp = 5;

}  // namespace

SInt32 Time_Line__::Set_Row_Unique_ID_if_0(SInt32 row)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record) {
        Bug(PSTR("No row - Set_Row_Unique_ID_if_0"));
        return -1;
    }
    if (record->unique_ID[0] == 0)
        Unique_ID_Time(record->unique_ID);
    return 0;
}

SInt32 Time_Line__::Get_Row_Unique_ID(SInt32 row, StringPtr out)
{
    out[0] = 0;
    if (Set_Row_Unique_ID_if_0(row) != 0)
        return -1;
    const row_struct* record = Get_Handle_to_row_struct(row);
    std::copy(record->unique_ID, record->unique_ID + record->unique_ID[0] + 1, out);
    return 0;
}

SInt32 Time_Line__::Set_Row_Unique_ID(SInt32 row, ConstStr255Param id)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record) {
        Bug(PSTR("No row - Set_Row_Unique_ID"));
        return -1;
    }
    std::copy(id, id + id[0] + 1, record->unique_ID);
    return 0;
}

SInt32 Time_Line__::Get_Row_with_Unique_ID(ConstStr255Param id) const
{
    if (id[0] < kShortestRowIDLookedUp)
        return 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        if (std::equal(id, id + id[0] + 1, record->unique_ID))
            return row;
    }
    return 0;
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
