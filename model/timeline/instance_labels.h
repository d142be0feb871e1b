// The labels of one instance by position: lookups, counts, the n-th visible label, the fields of
// one label, renaming, copying label values, the older adders and the searches. The Time_Line__
// operations are declared in timeline/time_line.h and defined in instance_labels.cpp; the free
// functions here reach timelines through their windows (type 6) and check them first.
//
// Positions are absolute (the place in the instance's list, hidden labels included) or visible
// ranks (the place among the visible labels that pass a type filter t: t > 0 only labels of type
// t, t = 0 every label, t < 0 none); both from 1, and a rank below 1 finds nothing. A label's
// name is its path element 0 when the path has one, else its string (timeline::labelName). Byte
// texts are compared and searched as bytes of the interface encoding; a text of more than 255
// bytes has an empty byte form when set by these operations. Failures are results (0, 1, -1 or
// null, as each says) with a developer log line where the caller cannot tell; nothing throws.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct instance_STRUCT;

// The older one-text label record, kept by movie preparation items. It owns its text.
class x2Labels_class {
public:
    CFRef<CFMutableStringRef> label_text;

    x2Labels_class() = default;
    ~x2Labels_class();
    x2Labels_class(const x2Labels_class&) = delete;
    x2Labels_class& operator=(const x2Labels_class&) = delete;
};

// The instance record of a timeline window that still exists, as Time_Line__::Get_instance_struct_Handle;
// null for any other window.
instance_STRUCT* Get_instance_struct_Handle_(WindowRef window, SInt32 row, SInt32 instance);

// Copies the values of one label onto another (XLABEL__Copy_SPECIFIC_values_from_label_to_label)
// across two timeline windows. 0; -1 when a window is no timeline window (logged) or a label is
// missing.
SInt32 Copy_XLabel_Values_from_label1_to_label2_AbsPos(WindowRef window1, SInt32 row1, SInt32 instance1,
                                                       SInt32 position1, WindowRef window2, SInt32 row2,
                                                       SInt32 instance2, SInt32 position2);

// Adds every visible label of the source instance, in visible order, to the target instance
// (text, type 1, code 0, path) and copies the source label's values onto the new one, undo state
// included. No duplicate test. -1 for a null window and, logged, for a window of another type;
// 0 otherwise (also when a window has no timeline).
SInt32 XLABEL__Append_labels_from_Instance_to_Instance_global(WindowRef source_window, SInt32 source_row,
                                                              SInt32 source_instance, WindowRef target_window,
                                                              SInt32 target_row, SInt32 target_instance);
