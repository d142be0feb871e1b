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

