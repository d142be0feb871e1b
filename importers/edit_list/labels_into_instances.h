// Labels from a tab-separated text file into the selected instances of the front timeline: one
// line of label texts per selected instance, in row order. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class Time_Line__;

// The label texts of one line, as views into the bytes read.
using LabelLine = std::vector<std::string_view>;

// Gives each line's label texts to visit, which answers whether to go on; the number of lines
// given. A field ends at NUL, ETX, TAB, LF or CR; a line ends at a CR or at an LF that no CR comes
// just before (an LF after a CR is an empty field of the next line). A last line without its line
// end counts. A field over 255 characters ends the reading there. Only one line is held at a time.
std::size_t IMPORT__Read_Label_Lines(std::string_view bytes, const std::function<bool(const LabelLine&)>& visit);
// Each line's texts become labels of the next selected instance in row order, unless the instance
// carries that text already; lines after the last selected instance are not read. The number of
// labels added.
SInt32 IMPORT__Add_Label_Lines_to_selected_instances(Time_Line__& timeline, std::string_view bytes);

// "Tab delimited data into selected instances...": 0; -1 when the front timeline window has no
// timeline; -4 when the file panel was cancelled.
SInt32 IMPORT___labels_into_selected_instances();
