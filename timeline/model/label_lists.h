// The per-timeline list of distinct label texts and the older replace operations over labels and
// row names (the Time_Line__ operations are declared in timeline/model/time_line.h and defined in
// label_lists.cpp). Label texts here are byte texts in the interface encoding.
#pragma once

#include "platform/toolbox/types.h"

#include <string>

namespace timeline {

// One record of the distinct-label list.
struct UniqueLabel {
    std::string name;          // the label text
    std::string output_name;   // the text as printed
    SInt32 occurrences = 0;    // how many times the text was added
};

}  // namespace timeline

// Removes from the start of the text every "/", NUL, vertical tab, carriage return and space.
void Strip_Chars_from_Start_of_Label_String(std::string& text);
