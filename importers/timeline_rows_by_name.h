// A timeline's rows known by name from the start (the first row of each name), so that an import
// finds the row of every name it reads without searching the rows: a name not known becomes a new
// row. Main thread; the timeline outlives it and gets no other rows while it is used.
#pragma once

#include "model/timeline/time_line.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class TimelineRowsByName {
public:
    explicit TimelineRowsByName(Time_Line__& timeline);
    // The row of the name, added when no row has it; 0 when no row can be added.
    SInt32 row(std::u16string_view name);

private:
    // Names are looked up as views, without a string made for each.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
    };

    Time_Line__& timeline_;
    std::unordered_map<std::u16string, SInt32, NameHash, std::equal_to<>> rows_;
};
