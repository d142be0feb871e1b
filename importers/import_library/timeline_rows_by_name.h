// A timeline's rows known by name, so that an import finds the row of every name it reads without
// searching the rows: the first row whose name is the name asked for, else a new row of that name.
// The table holds only row numbers, at the hashes of the rows' own names. Main thread; the
// timeline outlives it and gets no other rows, and no row is renamed, while it is used.
#pragma once

#include "model/timeline/time_line.h"

#include <cstddef>
#include <string_view>
#include <vector>

class TimelineRowsByName {
public:
    explicit TimelineRowsByName(Time_Line__& timeline);
    // The row of the name, added when no row has it; 0 when no row can be added.
    SInt32 row(std::u16string_view name);

private:
    std::u16string_view nameOf(SInt32 row) const;
    // The slot that holds the first row of the name, else the empty slot where it would go.
    std::size_t slotOf(std::u16string_view name) const;
    // The row under its name, unless an earlier row has that name; the table grows at three
    // quarters full.
    void add(SInt32 row);

    Time_Line__& timeline_;
    std::vector<SInt32> slots_;   // row numbers, 0 for an empty slot; a power of two of them
    std::size_t held_ = 0;
};
