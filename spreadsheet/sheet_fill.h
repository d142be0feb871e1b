// Filling sorter and transcription sheets from the selected instances of timelines: one row per
// selected instance with its time reference, row name, instance number, labels by group, flags and
// note. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class SPREAD_SHEET_class__;
struct instance_STRUCT;

// Copies the selected instances of the timeline window into the front sorter (transcription 0) or
// transcription sheet, or a sorter template; a new sheet when there is none (none with option held,
// after a message). 0 after a fill, -1 when nothing was done.
SInt32 SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
    WindowRef timeline_window, SInt32 transcription, bool option);
// The front timeline window into a sorter; -1 after "Could not find a timeline window." when none.
SInt32 SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window();
// The labels and flags of one instance into one row.
void KQSpreadSheetCopyInstanceLabelsToSorter(const instance_STRUCT& instance, SPREAD_SHEET_class__& sheet, SInt32 row,
                                             bool option, bool is_template, SInt32 time_reference_column);
// Adds a flag line to the row's flag cell, coloured by the flagging preference. 0.
SInt32 INSTANCE_FLAGGING__Copy_Label_with_flag_to_this(SPREAD_SHEET_class__& sheet, CFStringRef label, SInt32 row);
