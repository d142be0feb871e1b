// Copying instances of timelines into spreadsheet windows. The spreadsheets are not built yet: the
// copy tells the user so. Main thread only.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

enum : SInt32 {
    kSpreadsheetSorter = 0,
    kSpreadsheetTranscription = 1,
};

// Copies the selected instances of the timeline window into a sorter or transcription spreadsheet.
void SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(WindowRef window,
                                                                                               SInt32 kind);
