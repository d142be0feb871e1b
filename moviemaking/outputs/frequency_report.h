// The frequency statistics report of a timeline: per row, the visible instances, their total and
// mean duration and the share of the timeline's duration that they cover. It goes either into a
// section of the output window (a drawn table with a tab-separated copy of it) or into a
// tab-separated text file for a spreadsheet program. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

class Time_Line__;
class OUTPUT_Class__;

struct FrequencyRow {
    CFRef<CFStringRef> name;
    SInt32 count = 0;
    double total = 0;   // seconds
    double mean = 0;    // seconds; 0 without instances
    double share = 0;   // per cent of the timeline's duration; 0 when that is 0
};

// The rows of the report: every row, or only the selected ones.
std::vector<FrequencyRow> Frequency_Rows(const Time_Line__& timeline, bool allRows);

// The export file's text: single-byte, TAB between fields, CR after each line; its times keep a
// space before and after them when the edit list preference "Add a space at the start and end of
// timecodes" is on.
std::string Frequency_Export_Text(CFStringRef title, SInt32 rowCount, const std::vector<FrequencyRow>& rows);

// Writes the export file of the timeline window whole, replacing the file at the path only once
// the new one is complete. 0, or -1 when it could not be written ("Error saving file.").
SInt32 Do_Statistics_Frequency_to_Excel_Aux(const std::string& path, WindowRef timelineWindow, bool allRows);

// Draws the report of the front timeline as a new frequency statistics section (type 7) of the
// output window, keeping its tab-separated text in the section. 0; -1 without a front timeline.
SInt32 Do_Statistics_Frequency_to_Output(OUTPUT_Class__& output, bool allRows);

// "Instance frequency report...": the options dialog (all rows or the selected rows, the output
// window or a file), then the report. The options are read and, on OK, stored. 0, or 2 when
// cancelled or without a front timeline window.
SInt32 DoMenu_Statistics_Frequency(SInt32& allRows, SInt32& toExcel);
