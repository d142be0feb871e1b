// The instance XML text of 2006, which the XML edit list import falls back to: one field a line
// (a field ends at NUL, ETX, TAB, LF or CR and holds at most 255 characters), each instance
// "<instance>", then "<ID>", "<start>" and "<end>" lines (seconds), a line whose content names the
// row, and any number of "<label>" lines. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <string_view>

class Time_Line__;

// True when an "<instance>" field comes among the first 300 fields of the text.
bool XML_IMPORT__Is_2006_Instance_Text(std::string_view text);
// The instances of the text from the position into the timeline: rows found or added by name; an
// instance already live at the same times (within 1e-10 s) is skipped. The walk ends at the end of
// the text or after 300 fields read outside instances. The number of instances added.
SInt32 XML_IMPORT__Read_2006_Instances(Time_Line__& timeline, std::string_view text, SInt32 position);
// The text into the front timeline (a new one when there is none; "Could not find a Timeline
// window." when none can be made), which is shown and, when anything was added, sorted, merged and
// fitted to its instances. 0; added receives the number of instances added.
SInt32 XML_Import__Populate_Front_Timeline_with_Handle___2006_06_10(std::string_view text, SInt32 position,
                                                                   SInt32& added);
