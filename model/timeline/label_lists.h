// The per-timeline list of distinct label texts and the older replace operations over labels and
// row names (the Time_Line__ operations are declared in model/timeline/time_line.h and defined in
// label_lists.cpp). Label texts here are byte texts in the interface encoding.
#pragma once

#include "platform/cf/types.h"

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

class Time_Line__;

// The menu list text (core/text/menu_list_text.h): the label, its carriage returns removed, becomes a new
// last line unless a line equals it already (a text not ending in CR gets one first). -1 for a
// label that is empty without its carriage returns, else 0.
SInt32 Add_string_to_Menu_list_text_if_unique(std::string& list, std::string label);
// Every label with a byte text, of every instance (deleted ones included) of every row, hidden
// labels included, into the timeline's menu list text. 0.
SInt32 Update_Menu_list_To_Include_All_XLabels(Time_Line__& timeline);
// Every record's output_name becomes its name shortened to the drawn width in pixels.
void Limit_Length_of_all_Instances_Output_Unique_Labels_to(Time_Line__& timeline, SInt32 width);
