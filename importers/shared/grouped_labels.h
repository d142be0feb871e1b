// Grouped label texts of the importers: U+0003, a group name, U+0003 and the label, stored as a
// plain label first and turned into a label of that group once the items are in a timeline.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>

class Time_Line__;

inline constexpr char kImportLabelGroupMark = '\x03';

// "U+0003 group U+0003 label".
std::string IMPORT__Grouped_Label_Text(const std::string& group, const std::string& label);

// Splits at the first separator: first is the text before it (for a text that begins with the
// separator, the text between the first and the second), second the text after it without one
// space that follows directly. Without a (further) separator both are null. Earlier results are
// released. 0.
SInt32 Separate_String_TERYOIUYQ(CFStringRef text, CFStringRef& first, CFStringRef& second, UniChar separator);

// Every instance of the timeline gets a unique id when it has none, and every label text that
// begins with U+0003 becomes its label in its group. The number of labels changed.
SInt32 IMPORT__Group_Marked_Labels(Time_Line__& timeline);
