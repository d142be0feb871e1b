// Older label texts: before labels were objects, an instance's labels were one text in its
// note_text handle, separated by "/" or BEL (7); blanks ("/", BEL, space, CR, VT, NUL) around the
// text and around each label belong to no label. These read that text and turn it into label
// objects when an old timeline is opened. A text counts at most kMaximumOlderLabels labels; a
// text of blanks only counts 1 label that is empty. Nothing beyond the text is ever read.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <string_view>

class Time_Line__;

inline constexpr SInt32 kMaximumOlderLabels = 400;

namespace timeline {

// The number of labels in an older text: 0 for an empty text, else separators between the first
// and last non-blank byte plus 1, at most kMaximumOlderLabels.
SInt32 olderLabelCount(std::string_view text);
// The n-th label (from 1) with its blanks trimmed, at most 249 bytes; terminator receives the
// byte after it in the text (255 when none). Empty for n out of range.
std::string olderLabel(std::string_view text, SInt32 n, unsigned char& terminator);

}  // namespace timeline

// The instance's older label count: 0 for a row or instance out of range or an empty text.
SInt32 Get_Number_of_labels_In_Instance__DEP_but_keep(const Time_Line__& timeline, SInt32 row, SInt32 instance);
// text_out (a byte string) receives the n-th label: 0; 1 for n out of range; -1 for a row or
// instance out of range.
SInt32 UNUSED___Get_Nth_Label_in_instance(const Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 n,
                                          StringPtr text_out, unsigned char& terminator_out);
// 1 when some instance (deleted ones included) has a non-empty older text, else 0.
SInt32 Do_Any_Instances_Have_Old_Label_Format(const Time_Line__& timeline);
// Adds every non-empty older label of every instance as a text label (type 1, undo value 0), in
// order; the older texts stay. 0.
SInt32 Copy_Old_Instance_Labels_to_new_XLabels_format(Time_Line__& timeline);
