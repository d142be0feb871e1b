// INDEX_class: a growable list of signed 64-bit values counted from 1, most often object pointers
// (stored as integers; the list never owns what they point to). Reads outside 1..nu_items return 0,
// which callers read as no item; writes outside 1..max_items return -999. Failures are reported to
// the developer error log and never change the result codes. Reads are constant-time and do not
// allocate. No locks: one thread at a time.
#pragma once

#include "platform/cf/types.h"

#include <vector>

class INDEX_class {
public:
    INDEX_class();                           // max_items 1,000,000
    explicit INDEX_class(SInt32 maximum);   // max_items = maximum, or 20,000 when it is negative

    SInt32 Add_INDEX_item();                 // appends a 0; returns its position (0 when the list is full)
    SInt32 Add_INDEX_item(SInt64 value);     // appends value; returns its position (0 when the list is full)
    SInt64 Get_INDEX_item_Value(SInt32 position) const;
    // Grows the list with zeros when position lies beyond the count; -999 outside 1..max_items.
    SInt32 Set_INDEX_item_Value(SInt32 position, SInt64 value);
    // Positions are checked against max_items: a position beyond the count reads as 0 and extends the list.
    SInt32 Swap_INDEX_item_Values(SInt32 a, SInt32 b);
    // The moves and Delete return -1 when a position lies outside 1..nu_items, else 0.
    SInt32 Move_INDEX_item_from_to(SInt32 from, SInt32 to);
    SInt32 Move_INDEX_item_from_to_FIRST_position(SInt32 position);
    SInt32 Move_INDEX_item_from_to_LAST_position(SInt32 position);
    SInt32 Delete_INDEX_item(SInt32 position);
    SInt32 Delete_ALL_INDEX_items();
    SInt32 Sort_INDEX_item_Values_Ascending();   // signed ascending order
    // Every position and its value to the diagnostic output calls.
    void Show_All_INDEX_values() const;
    void Print_All_INDEX_values() const;

    std::vector<SInt64> items_handle;   // slot i holds position i; slot 0 is never used
    SInt32 nu_items = 0;
    SInt32 max_items;

private:
    void moveValue(SInt32 from, SInt32 to);
};
